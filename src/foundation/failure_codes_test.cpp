#include "foundation/failure_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

namespace {

// A code as the list names it beside the number the README, the manual and scripts know.
struct CPinnedCode {
    const char* name;
    int code;
    int documented;
};

struct CEngineCodes {
    const char* engine;
    std::vector<CPinnedCode> codes;
};

namespace fc = failure_code;

const std::vector<CEngineCodes>& PinnedCodes() {
    static const std::vector<CEngineCodes> engines = {
        {"echo",
         {{"kSetHopLimit", fc::echo::kSetHopLimit, 1},
          {"kSetDontFragment", fc::echo::kSetDontFragment, 2},
          {"kSendTo", fc::echo::kSendTo, 3},
          {"kReplyTimer", fc::echo::kReplyTimer, 5},
          {"kDelayTimer", fc::echo::kDelayTimer, 6},
          {"kNextLookUpStart", fc::echo::kNextLookUpStart, 7},
          {"kNextSelect", fc::echo::kNextSelect, 8},
          {"kReverseLookUpStart", fc::echo::kReverseLookUpStart, 9},
          {"kSocket", fc::echo::kSocket, 10},
          {"kLookUpStart", fc::echo::kLookUpStart, 11},
          {"kSelect", fc::echo::kSelect, 12},
          {"kNotification", fc::echo::kNotification, 13},
          {"kRecvFrom", fc::echo::kRecvFrom, 14},
          {"kLookUp", fc::echo::kLookUp, 15},
          {"kSelectAfterLookUp", fc::echo::kSelectAfterLookUp, 16}}},
        {"tcp_query",
         {{"kSocket", fc::tcp_query::kSocket, 1},
          {"kSelect", fc::tcp_query::kSelect, 2},
          {"kConnect", fc::tcp_query::kConnect, 3},
          {"kSend", fc::tcp_query::kSend, 4},
          {"kRelayLookUpStart", fc::tcp_query::kRelayLookUpStart, 5},
          {"kLookUpStart", fc::tcp_query::kLookUpStart, 6},
          {"kConnectNotification", fc::tcp_query::kConnectNotification, 7},
          {"kLookUp", fc::tcp_query::kLookUp, 8},
          {"kAfterConnect", fc::tcp_query::kAfterConnect, 9},
          {"kRecv", fc::tcp_query::kRecv, 10},
          {"kTimeOut", fc::tcp_query::kTimeOut, 11},
          {"kTls", fc::tcp_query::kTls, 12},
          {"kHttp", fc::tcp_query::kHttp, 13}}},
        {"time_sync",
         {{"kStreamSocket", fc::time_sync::kStreamSocket, 1},
          {"kDatagramSocket", fc::time_sync::kDatagramSocket, 2},
          {"kStreamSelect", fc::time_sync::kStreamSelect, 3},
          {"kDatagramSelect", fc::time_sync::kDatagramSelect, 4},
          {"kConnect", fc::time_sync::kConnect, 5},
          {"kLookUpStart", fc::time_sync::kLookUpStart, 6},
          {"kNotification", fc::time_sync::kNotification, 7},
          {"kSendTo", fc::time_sync::kSendTo, 8},
          {"kReplyTimer", fc::time_sync::kReplyTimer, 9},
          {"kRecv", fc::time_sync::kRecv, 10},
          {"kRecvFrom", fc::time_sync::kRecvFrom, 11},
          {"kSetClockTime", fc::time_sync::kSetClockTime, 12},
          {"kSetClockSntp", fc::time_sync::kSetClockSntp, 13},
          {"kLookUp", fc::time_sync::kLookUp, 14},
          {"kNoReply", fc::time_sync::kNoReply, 15},
          {"kNoTimeAnswer", fc::time_sync::kNoTimeAnswer, 16}}},
        {"ns_lookup",
         {{"kAnswerCutShort", fc::ns_lookup::kAnswerCutShort, 1},
          {"kZoneTransferFailed", fc::ns_lookup::kZoneTransferFailed, 2}}},
        {"exit_status",
         {{"kSuccess", exit_status::kSuccess, 0},
          {"kFailed", exit_status::kFailed, 1},
          {"kUsage", exit_status::kUsage, 2}}},
    };
    return engines;
}

TEST(FailureCodes, EveryCodeKeepsItsDocumentedNumber) {
    EXPECT_EQ(fc::kNoFailure, 0);
    for (const CEngineCodes& engine : PinnedCodes()) {
        for (const CPinnedCode& pinned : engine.codes) {
            EXPECT_EQ(pinned.code, pinned.documented) << engine.engine << "::" << pinned.name;
        }
    }
}

// Two sites of one engine with one number could not be told apart in the log or the JSON, and
// no site of an engine may read as "no failure".
TEST(FailureCodes, TheSitesOfAnEngineHaveNumbersOfTheirOwn) {
    for (const CEngineCodes& engine : PinnedCodes()) {
        if (std::string_view(engine.engine) == "exit_status") continue;
        std::set<int> seen;
        for (const CPinnedCode& pinned : engine.codes) {
            EXPECT_NE(pinned.code, fc::kNoFailure) << engine.engine << "::" << pinned.name;
            EXPECT_TRUE(seen.insert(pinned.code).second) << engine.engine << "::" << pinned.name;
        }
    }
}

}  // namespace
