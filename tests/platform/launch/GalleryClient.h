// Test helper: the sample gallery run by the client with the control surface, from
// a scene RZ_SAMPLE_SCENE names, driven and waited for through its "Gallery:" lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "TempDir.h"
#include "WaitUntil.h"

namespace rztest {

// The sample gallery run with the control surface, from the scene named (the index
// for "index"). The frame is 160x240: a quarter of the 640x960 design points.
class GalleryClientTest : public ::testing::Test {
protected:
    // Starts the client (with --strict unless bStrict is false) and waits until the
    // scene is ready; vecMore replaces the frame size of 160x240.
    bool Start(const std::string& strScene, std::vector<std::string> vecMore = {}, bool bStrict = true) {
        m_strControl = m_dir.write("control", "");
        setenv("RZ_SAMPLE_SCENE", strScene.c_str(), 1);
        std::vector<std::string> vecArgs = {"--documents", m_dir / "docs", "--control", m_strControl};
        if (bStrict) vecArgs.insert(vecArgs.begin(), "--strict");
        if (vecMore.empty()) vecMore = {"--size", "160x240"};
        vecArgs.insert(vecArgs.end(), vecMore.begin(), vecMore.end());
        const bool bStarted = m_client.Start(vecArgs, m_dir / "out.txt");
        unsetenv("RZ_SAMPLE_SCENE");
        return bStarted && m_client.WaitForOutput("Gallery: " + strScene + " ready\n");
    }
    void Send(const std::string& strLines) { std::ofstream(m_strControl, std::ios::app) << strLines; }
    // Waits until the output holds the text nCount times.
    bool WaitForCount(const std::string& strText, size_t nCount) {
        return WaitUntil([&] { return Count(m_client.Output(), strText) >= nCount; });
    }
    static size_t Count(const std::string& strOut, const std::string& strText) {
        size_t n = 0;
        for (size_t at = strOut.find(strText); at != std::string::npos; at = strOut.find(strText, at + 1)) ++n;
        return n;
    }
    // Quits and answers the whole output; the run must end with status 0.
    std::string Quit() {
        Send("quit\n");
        const int status = m_client.Wait();
        const std::string strOut = m_client.Output();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
        return strOut;
    }
    // The numbers of the lines "Gallery: <strPrefix> N..." in the output, in order.
    static std::vector<double> Numbers(const std::string& strOut, const std::string& strPrefix) {
        std::vector<double> vecNumbers;
        std::istringstream in(strOut);
        const std::string strLead = "Gallery: " + strPrefix + " ";
        for (std::string line; std::getline(in, line);)
            if (line.rfind(strLead, 0) == 0) vecNumbers.push_back(atof(line.c_str() + strLead.size()));
        return vecNumbers;
    }

    TempDir m_dir;
    ClientProcess m_client;
    std::string m_strControl;
};

}  // namespace rztest
