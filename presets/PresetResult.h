#pragma once

#include <string>

namespace halvex::presets
{

/** What happened to a preset operation.

    The numbers are fixed: the preset menu branches on them (alreadyExists in
    particular), so a new code goes at the end and none is ever renumbered.
*/
enum class ResultCode : int
{
    ok = 0,
    invalidName = 1,
    noPresetFolder = 2,
    writeFailed = 3,
    readFailed = 4,
    missing = 5,
    notOwned = 6,
    tooLarge = 7,
    invalidData = 8,
    wrongProduct = 9,
    newerVersion = 10,
    alreadyExists = 11,
    wrongThread = 12
};

/** The outcome of every preset operation.

    The message is empty on success; otherwise it is the complete UTF-8 sentence that
    the preset menu shows the user unchanged, so it is written for people, not logs.
*/
struct Result
{
    ResultCode code = ResultCode::ok;
    std::string message;

    bool wasOk() const noexcept { return code == ResultCode::ok; }
    bool failed() const noexcept { return code != ResultCode::ok; }

    static Result ok() { return {}; }
    static Result fail (ResultCode c, std::string text) { return { c, std::move (text) }; }
};

} // namespace halvex::presets
