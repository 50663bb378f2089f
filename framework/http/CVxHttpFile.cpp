// Download sink over an append-mode stdio stream.
#include "http/CVxHttpFile.h"

#include <unistd.h>
#include <climits>
#include "VxLog.h"

CVxHttpFile::CVxHttpFile() : m_pFile(nullptr), m_nInitSize(0), m_nBodySize(0), m_nFullSize(0), m_nRecvSize(0) {}

CVxHttpFile::~CVxHttpFile() { CloseFile(); }

// The size is the end position after seeking there: 0 when the seek or the tell fails, and sizes
// past INT_MAX are clamped to INT_MAX. The stream is left at its end, where append mode would
// write anyway.
int CVxHttpFile::SizeOfOpenFile(FILE* fp) {
    if (fseeko(fp, 0, SEEK_END) != 0) return 0;
    off_t pos = ftello(fp);
    if (pos < 0) return 0;
    return pos > INT_MAX ? INT_MAX : (int)pos;
}

bool CVxHttpFile::OpenFile() {
    CloseFile();
    // Append mode creates a missing file and keeps its existing bytes, so their count becomes the
    // size the next request resumes from.
    FILE* fp = fopen(m_strFileName.c_str(), "ab");
    if (!fp) {
        WriteLog("VxPatch: Open File To Write Failed!");
        return false;
    }
    int size = SizeOfOpenFile(fp);
    CVxAutoLock guard(m_lock);
    m_pFile = fp;
    m_nInitSize = size;
    return true;
}

void CVxHttpFile::CloseFile() {
    FILE* fp = nullptr;
    {
        CVxAutoLock guard(m_lock);
        fp = m_pFile;
        m_pFile = nullptr;
    }
    if (fp) fclose(fp);
}

bool CVxHttpFile::TruncateFile() {
    if (!m_pFile) return false;
    // Buffered bytes are flushed before the cut to zero, so none land after it; append mode then
    // writes from offset 0.
    if (fflush(m_pFile) != 0 || ftruncate(fileno(m_pFile), 0) != 0) {
        WriteLog("VxPatch: Truncate File Failed!");
        return false;
    }
    CVxAutoLock guard(m_lock);
    m_nInitSize = 0;
    return true;
}

bool CVxHttpFile::ReadBuffer(const char* data, int len) {
    if (!m_pFile || !data || len < 0) return false;
    size_t written = fwrite(data, 1, (size_t)len, m_pFile);
    bool bFlushed = fflush(m_pFile) == 0;
    if (written < (size_t)len || !bFlushed) {
        WriteLog("VxPatch: Write Data Into File Failed!");
        return false;
    }
    return true;
}

void CVxHttpFile::SetFileSize(int total, int body) {
    CVxAutoLock guard(m_lock);
    m_nFullSize = total;
    m_nBodySize = body;
}

int CVxHttpFile::GetFileSize() {
    CVxAutoLock guard(m_lock);
    return m_nBodySize;
}

void CVxHttpFile::SetHasRecvSize(int n) {
    CVxAutoLock guard(m_lock);
    m_nRecvSize = n;
}

int CVxHttpFile::GetHasRecvSize() {
    CVxAutoLock guard(m_lock);
    return m_nRecvSize;
}

int CVxHttpFile::GetInitFileSize() {
    {
        CVxAutoLock guard(m_lock);
        if (m_pFile) return m_nInitSize;
    }
    // Without an open stream the file is opened only to measure it, which creates it when it is
    // missing; 0 when that fails.
    FILE* fp = fopen(m_strFileName.c_str(), "ab");
    if (!fp) {
        WriteLog("VxPatch: Open File To GetSize Failed!");
        return 0;
    }
    int size = SizeOfOpenFile(fp);
    fclose(fp);
    return size;
}
