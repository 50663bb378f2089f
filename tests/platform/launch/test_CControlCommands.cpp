// The control surface's fingers and keys on the sample gallery, run headless as a
// script writer would: key navigation through the scenes, a list dragged (by a drag
// and by numbered fingers), a slider dragged, a page swiped; coordinates in pixels of
// the asked frame, also in a window scaled down to fit the screen.
#include <gtest/gtest.h>

#include "GalleryClient.h"
#include "XvfbServer.h"

namespace {

using GalleryControlTest = rztest::GalleryClientTest;

// Right and Menu step forward through the scenes, Left and Back step back (the index
// counts as the first, the ends wrap); a key the control surface does not know is said.
TEST_F(GalleryControlTest, KeysStepThroughTheScenes) {
    ASSERT_TRUE(Start("index")) << m_client.Output();
    Send("key Right\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: sprites ready\n")) << m_client.Output();
    Send("key Back\n");
    ASSERT_TRUE(WaitForCount("Gallery: index ready\n", 2)) << m_client.Output();
    Send("key Left\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: scenefile ready\n")) << m_client.Output();
    Send("key Menu\nkey NoSuchKey\nkey ab\n");
    ASSERT_TRUE(WaitForCount("Gallery: index ready\n", 3)) << m_client.Output();
    const std::string strOut = Quit();
    EXPECT_NE(std::string::npos, strOut.find("rozodaru: key wants Left, Right, Up, Down, Back, Menu, Return, Escape, "
                                             "BackSpace or one printable character, not 'NoSuchKey'"))
        << strOut;
    EXPECT_NE(std::string::npos, strOut.find("not 'ab'")) << strOut;
}

// The lists scene's left list (rows of 16 pixels here, the first at the top): a tap
// at the top names row 1; dragged up by a drag, and again by a numbered finger, the
// same tap names a row further down each time.
TEST_F(GalleryControlTest, AListDraggedShowsLaterRows) {
    ASSERT_TRUE(Start("lists")) << m_client.Output();
    Send("tap 40 46\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: row 1 touched")) << m_client.Output();
    // The tap waits for the end of the drag.
    Send("drag 40 200 40 60 1000\ntap 40 46\n");
    ASSERT_TRUE(WaitForCount("touched (", 2)) << m_client.Output();
    Send(
        "touch down 40 200 3\ntouch move 40 150 3\ntouch move 40 60 3\ntouch up 40 60 3\n"
        "touch up 40 60 3\ntouch move 1 1 9\ntouch sideways 1 1\ntap 40 46\n");
    ASSERT_TRUE(WaitForCount("touched (", 3)) << m_client.Output();
    const std::string strOut = Quit();
    const std::vector<double> vecRows = Numbers(strOut, "row");
    ASSERT_EQ(3u, vecRows.size()) << strOut;
    EXPECT_EQ(1, vecRows[0]);
    EXPECT_GE(vecRows[1], 6) << strOut;
    EXPECT_GE(vecRows[2], vecRows[1] + 4) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("rozodaru: touch up 40 60 3: that finger is not down")) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("rozodaru: touch move 1 1 9: that finger is not down")) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("rozodaru: touch wants down|move|up X Y [ID]")) << strOut;
}

// The inputs scene's slider (0 to 100, at 25): its thumb dragged past the right end of
// the track reaches 100, through values that only grow (the run's end waits for the
// drag's).
TEST_F(GalleryControlTest, ASliderDraggedToItsEnd) {
    ASSERT_TRUE(Start("inputs")) << m_client.Output();
    Send("drag 65 62 118 62 300\n");
    const std::string strOut = Quit();
    const std::vector<double> vecValues = Numbers(strOut, "slider");
    ASSERT_GE(vecValues.size(), 2u) << strOut;
    for (size_t i = 1; i < vecValues.size(); ++i) EXPECT_GE(vecValues[i], vecValues[i - 1]) << strOut;
    // Down on the thumb keeps the value; the moves carry it to the end in steps.
    EXPECT_EQ(25, vecValues.front()) << strOut;
    EXPECT_GE(vecValues.size(), 6u) << strOut;
    EXPECT_EQ(100, vecValues.back()) << strOut;
}

// The lists scene's paging list, once its rows flew in: a quick swipe to the left
// turns the page on, one to the right turns it back (each over one frame: the view
// measures the swipe's speed in real time, which a busy machine must not slow below
// the threshold).
TEST_F(GalleryControlTest, APageSwiped) {
    ASSERT_TRUE(Start("lists")) << m_client.Output();
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: paging list open")) << m_client.Output();
    Send("drag 145 130 90 130 0\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: page turned on")) << m_client.Output();
    Send("drag 90 130 145 130 0\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: page turned back")) << m_client.Output();
    Quit();
}

// In a window scaled down to fit the screen (640x960 on Xvfb's 320x240: a 160x240
// window) the coordinates stay those of the asked frame: the top-left corner of a
// scene, 20 pixels in, is its way back to the index.
TEST_F(GalleryControlTest, CoordinatesAreTheAskedFramesInAScaledWindow) {
    rztest::XvfbServer server;
    std::string why;
    if (!server.start(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(Start("sprites", {"--window", "--size", "640x960"})) << m_client.Output();
    Send("tap 20 20\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: index ready\n")) << m_client.Output();
    Quit();
}

}  // namespace
