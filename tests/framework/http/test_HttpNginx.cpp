// The HTTP client against Debian's nginx on loopback: a multi-megabyte download, a
// resumed download with a Range header (fresh or stale), a range past the end, and a
// missing file.
#include <gtest/gtest.h>

#include <filesystem>

#include "HttpClientFixture.h"
#include "NginxServer.h"
#include "TestBytes.h"

using rztest::NginxServer;

namespace {

class HttpNginx : public rztest::HttpClientFixture {
protected:
    // Downloads target into path with an optional Range header from the file's size.
    IVxHttp::Request* Download(const std::string& target, const std::string& path, bool bResume, unsigned& id) {
        IVxHttp::Request* r = NewRequest(m_nginx->Port(), "GET", target.c_str());
        EXPECT_TRUE(r->SetDownloadFile(path));
        if (bResume) r->AddHeader("Range", "bytes=" + std::to_string(r->pBufferReader->GetInitFileSize()) + "-");
        id = r->uReqId;
        return Run(r);
    }
    std::unique_ptr<NginxServer> m_nginx;
};

}  // namespace

TEST_F(HttpNginx, DownloadResumeAndRangePastTheEnd) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed (" << NginxServer::kBinary << ")";
    m_nginx.reset(new NginxServer);
    ASSERT_TRUE(m_nginx->Ready()) << m_nginx->ErrorLog();
    const std::string content = rztest::RandomBytes(6 * 1024 * 1024 + 321, 12345);
    m_nginx->Publish("big.bin", content);
    rztest::TempDir dir;
    const std::string path = dir / "big.bin";
    const int size = (int)content.size();

    unsigned id = 0;
    IVxHttp::Request* done = Download("/big.bin", path, false, id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_SUCC);
    EXPECT_EQ(done->objResponse.nStatus, 200);
    EXPECT_TRUE(rztest::TempDir::read(path) == content);
    const IVxHttp::DownloadInfo* info = m_pHttp->GetDownloadInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nRecvSize, size);
    EXPECT_EQ(info->nTotalSize, size);
    VX_DELETE(done);

    // An attempt that died part way left the first bytes; the next one continues there.
    std::filesystem::resize_file(path, 2 * 1024 * 1024 + 77);
    done = Download("/big.bin", path, true, id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_SUCC);
    EXPECT_EQ(done->objResponse.nStatus, 206);
    EXPECT_EQ(done->objResponse.mapHeader["content-range"], "bytes " + std::to_string(2 * 1024 * 1024 + 77) + "-" +
                                                                std::to_string(size - 1) + "/" + std::to_string(size));
    EXPECT_TRUE(rztest::TempDir::read(path) == content);
    info = m_pHttp->GetDownloadInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nRecvSize, size);
    EXPECT_EQ(info->nTotalSize, size);
    VX_DELETE(done);

    // A range the caller took earlier (here from an empty file) is sent from where the
    // file ends now, so nginx's 206 continues the file instead of repeating its start.
    std::filesystem::resize_file(path, 3 * 1024 * 1024 + 5);
    IVxHttp::Request* stale = NewRequest(m_nginx->Port(), "GET", "/big.bin");
    ASSERT_TRUE(stale->SetDownloadFile(path));
    stale->AddHeader("Range", "bytes=0-");
    done = Run(stale);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_SUCC);
    EXPECT_EQ(done->objResponse.nStatus, 206);
    EXPECT_TRUE(rztest::TempDir::read(path) == content);
    VX_DELETE(done);

    // Asking past the end: 416, nothing written, and that is not an error.
    done = Download("/big.bin", path, true, id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_SUCC);
    EXPECT_EQ(done->objResponse.nStatus, 416);
    EXPECT_EQ(std::filesystem::file_size(path), content.size());
    VX_DELETE(done);

    // A missing file is an error and leaves the target alone.
    done = Download("/missing.bin", dir / "missing.bin", false, id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_HEADER_FORMAT);
    EXPECT_EQ(done->objResponse.nStatus, 404);
    EXPECT_EQ(std::filesystem::file_size(dir / "missing.bin"), 0u);
    VX_DELETE(done);
}

TEST_F(HttpNginx, InMemoryResponses) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed (" << NginxServer::kBinary << ")";
    m_nginx.reset(new NginxServer);
    ASSERT_TRUE(m_nginx->Ready()) << m_nginx->ErrorLog();
    m_nginx->Publish("hello.txt", "hello from nginx\n");
    IVxHttp::Request* done = Run(NewRequest(m_nginx->Port(), "GET", "/hello.txt"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(Body(*done), "hello from nginx\n");
    EXPECT_EQ(done->objResponse.mapHeader["content-type"], "text/plain");
    VX_DELETE(done);

    done = Run(NewRequest(m_nginx->Port(), "HEAD", "/hello.txt"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(done->objResponse.mapHeader["content-length"], "17");
    EXPECT_TRUE(done->objResponse.vecBody.empty());
    VX_DELETE(done);

    done = Run(NewRequest(m_nginx->Port(), "GET", "/nothing-here"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(done->objResponse.nStatus, 404);
    VX_DELETE(done);
}
