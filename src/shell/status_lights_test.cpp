#include "shell/status_lights.h"

#include <gtest/gtest.h>

namespace {

// Each light is dark, active or in its error colour, and its tip says which.
TEST(StatusLights, EachLightHasItsStateAndItsTip) {
    CStatusLights lights;
    struct CCase {
        CStatusLights::ELight light;
        bool active, failed;
        CStatusLights::EState state;
        const char* tip;
    };
    const CCase cases[] = {
        {CStatusLights::kFunction, true, false, CStatusLights::kActive, "Client function: running"},
        {CStatusLights::kFunction, false, false, CStatusLights::kDark, "Client function: idle"},
        {CStatusLights::kKeepAlive, true, false, CStatusLights::kActive, "Keep-alive: running"},
        {CStatusLights::kKeepAlive, false, true, CStatusLights::kError, "Keep-alive: failed"},
        {CStatusLights::kMail, true, false, CStatusLights::kActive, "Mail check: checking"},
        {CStatusLights::kMail, false, true, CStatusLights::kError, "Mail check: failed"},
        {CStatusLights::kMail, false, false, CStatusLights::kDark, "Mail check: idle"},
    };
    for (const CCase& c : cases) {
        lights.UpdateStatusLights(c.active, c.light, c.failed);
        EXPECT_EQ(lights.State(c.light), c.state) << c.tip;
        EXPECT_EQ(lights.Tip(c.light), c.tip);
    }
}

// The lights drawn are the client function, the keep-alive and the mail check; dialling shows
// only in the tray, where a running function comes after the duties.
TEST(StatusLights, DiallingHasNoLightAndTheTrayPutsTheDutiesFirst) {
    EXPECT_EQ(CStatusLights::Lights(),
              (std::array{CStatusLights::kFunction, CStatusLights::kKeepAlive, CStatusLights::kMail}));
    CStatusLights lights;
    lights.UpdateStatusLights(true, CStatusLights::kFunction);
    EXPECT_EQ(lights.TrayActivity(false), CStatusLights::kTrayFunction);
    lights.UpdateStatusLights(true, CStatusLights::kMail);
    EXPECT_EQ(lights.TrayTip(true), "I'm checking for new mail!");
    lights.UpdateStatusLights(true, CStatusLights::kDialling);
    EXPECT_EQ(lights.TrayActivity(true), CStatusLights::kTrayDialling);
    lights.UpdateStatusLights(false, 15);
    EXPECT_EQ(lights.TrayTip(false), "Tarnwick");
}

}  // namespace
