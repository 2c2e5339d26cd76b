/*
 * Cuts pieces of a source out between a left and a right marker, using the 1-based find_text.
 * text_between returns the first such piece, after turning a placeholder in each marker into a
 * double quote. text_between_all gathers every piece into an array, each trimmed and wrapped in
 * the optional prefix, suffix and kept markers, and returns how many it stored.
 */
#include "text/markers.h"

#include <utility>

#include "text/array.h"
#include "text/events.h"
#include "text/find.h"
#include "text/gbk_literal.h"
#include "text/slice.h"
#include "text/spaces.h"

namespace tovmira {

Text text_between(TextView source, TextView left_marker, TextView right_marker, int start_position,
                  bool ignore_case) {
    const Text& quote_placeholder = "#引号"_gbk;
    Text left = replace_text(left_marker, quote_placeholder, "\"");
    Text right = replace_text(right_marker, quote_placeholder, "\"");
    int piece_start = find_text(source, left, start_position, ignore_case);
    // No left marker, or no right marker after it, yields an empty text.
    if (piece_start == -1) return {};
    piece_start += text_length(left);
    int piece_end = find_text(source, right, piece_start, ignore_case);
    if (piece_end == -1) return {};
    return text_mid(source, piece_start, piece_end - piece_start);
}

int text_between_all(TextView source, TextView left_marker, TextView right_marker,
                     TextArray& pieces, const BetweenAllOptions& options) {
    array_clear(pieces);
    // An empty marker is found at byte 1 again and again, so the scan would never move on:
    // such a call yields no pieces.
    if (left_marker.empty() || right_marker.empty()) return 0;
    bool ignore_case = !options.case_sensitive;
    int search_from = options.start_position;
    while (true) {
        int left_at = find_text(source, left_marker, search_from, ignore_case);
        if (left_at == -1) break;
        int piece_start = left_at + text_length(left_marker);
        int right_at = find_text(source, right_marker, piece_start, ignore_case);
        if (right_at == -1) break;
        // Until a piece is kept, the next left marker is sought from just after this one, so an
        // empty piece does not stop the scan.
        search_from = piece_start;
        const TextView trimmed =
            trimmed_view(TextView(source).substr(static_cast<std::size_t>(piece_start) - 1,
                                                 static_cast<std::size_t>(right_at - piece_start)));
        const std::size_t piece_size =
            options.prefix.size() + trimmed.size() + options.suffix.size();
        // An empty trimmed text with no prefix or suffix is dropped, even when markers would be
        // kept, since piece_size leaves the markers out.
        if (piece_size > 0) {
            // The piece is built in one allocation: markers kept, prefix, text, suffix.
            Text piece;
            piece.reserve(piece_size + (options.keep_left_marker ? left_marker.size() : 0) +
                          (options.keep_right_marker ? right_marker.size() : 0));
            if (options.keep_left_marker) piece.append(left_marker);
            piece.append(options.prefix);
            piece.append(trimmed);
            piece.append(options.suffix);
            if (options.keep_right_marker) piece.append(right_marker);
            // With a max_length, only pieces shorter than it are stored, through array_append;
            // with 0, every piece is moved in.
            if (options.max_length != 0) {
                if (text_length(piece) < options.max_length) array_append(pieces, piece);
                process_events();
            } else {
                pieces.push_back(std::move(piece));
            }
            // The right marker may open the next piece.
            search_from = right_at;
        }
        process_events();
        process_events();
        process_events();
    }
    return array_count(pieces);
}

}  // namespace tovmira
