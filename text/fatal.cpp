#include "text/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "text/codepage.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

MessageBoxFunction& installed_message_box() {
    static MessageBoxFunction installed;
    return installed;
}

}  // namespace

Text fatal_error_text(int code, TextView message) {
    Text text = "运行时出错!"_gbk;
    text += "\r\n\r\n";
    if (code != 0) {
        text += "错误代码："_gbk;
        text += std::to_string(code).c_str();
        text += "\r\n\r\n";
    }
    if (!message.empty()) {
        text += "错误信息："_gbk;
        text += message;
        text += "\r\n";
    }
    return text;
}

void fatal_run_error(int code, TextView message) {
    Text text = fatal_error_text(code, message);
    if (auto& message_box = installed_message_box()) {
        message_box("错误"_gbk, text);
    } else {
        write_fatal_error(text);
    }
    // No static destructors: the window layer may still be in the middle of an event.
    std::_Exit(-1);
}

void write_fatal_error(TextView text) {
    // The terminal speaks UTF-8, not GBK.
    std::string shown = gbk_to_utf8(text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fflush(stderr);
}

MessageBoxFunction set_message_box(MessageBoxFunction message_box) {
    return std::exchange(installed_message_box(), std::move(message_box));
}

void fatal_out_of_memory(std::size_t bytes) {
    // Building the message allocates too; when memory runs out again while it is built, stop
    // with a fixed message instead of recursing until the stack runs out.
    static bool reporting = false;
    if (reporting) {
        static const char fixed[] = "out of memory\n";
        std::fwrite(fixed, 1, sizeof fixed - 1, stderr);
        std::_Exit(-1);
    }
    reporting = true;
    const Text& pattern = "分配 %d 字节内存失败!"_gbk;
    Text message = pattern.substr(0, pattern.find("%d"));
    message += std::to_string(bytes).c_str();
    message += pattern.substr(pattern.find("%d") + 2);
    fatal_run_error(0, message);
}

}  // namespace tovmira
