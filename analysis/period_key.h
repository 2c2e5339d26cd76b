// The periods as the command line and the report's JSON name them: "6m", "1y", "2y", "3y", "5y",
// "all".   std::optional<Period> period = period_of_key("1y");
#pragma once

#include <optional>
#include <string_view>

#include "app/period.h"

namespace tovmira {

// The key of `period` ("all" for since_inception).
std::string_view period_key(Period period);

// The period a key names, exactly as period_key writes it; nullopt for anything else.
std::optional<Period> period_of_key(std::string_view key);

}  // namespace tovmira
