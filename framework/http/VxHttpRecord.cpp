// Out-of-line parts of the HTTP request record: copying and replacing its download sink.
#include "IVxHttp.h"

unsigned IVxHttp::Request::s_uReqIdCounter = 0;

namespace {

// A fresh sink from the client naming file; NULL (logged) without a client or memory.
IHttpBufferReader* NewSink(const StringT<char>& file) {
    IVxHttp* pHttp = IVxHttp::GetInstance();
    IF_NOT(pHttp) return nullptr;
    IHttpBufferReader* pSink = pHttp->CreateHttpFile();
    IF_NOT(pSink) return nullptr;
    pSink->SetFileName(file);
    return pSink;
}

}  // namespace

IVxHttp::Request::Request(const Request& o)
    : uReqId(o.uReqId), strMethod(o.strMethod), bHttpNewVer(o.bHttpNewVer), strHost(o.strHost),
      usPort(o.usPort), strAction(o.strAction), strParam(o.strParam), Header(o.Header), Buffer(o.Buffer),
      Cookie(o.Cookie), nErrorCode(o.nErrorCode), nSocketErrno(o.nSocketErrno), ucRetry(o.ucRetry),
      nTimeReq(o.nTimeReq), objResponse(o.objResponse), bDownloadFile(o.bDownloadFile), pBufferReader(nullptr) {
    if (o.pBufferReader) pBufferReader = NewSink(o.pBufferReader->GetFileName());
}

void IVxHttp::Request::DestroyReader() {
    if (!pBufferReader) return;
    IHttpBufferReader* p = pBufferReader;
    pBufferReader = nullptr;
    VX_DELETE(p);
}

bool IVxHttp::Request::SetDownloadFile(const String& path) {
    if (pBufferReader) {
        ASSERT(NULL == pBufferReader);
        DestroyReader();
    }
    pBufferReader = NewSink(path);
    if (!pBufferReader) return false;
    bDownloadFile = true;
    return true;
}
