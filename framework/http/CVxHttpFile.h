// Download sink: the target file opened for appending, so an interrupted download
// continues at the end of what the file holds, plus the size counters of the attempt.
#pragma once
#include <cstdio>
#include "CVxLock.h"
#include "IHttpBufferReader.h"

class CVxHttpFile : public IHttpBufferReader {
public:
    CVxHttpFile();
    ~CVxHttpFile() override;  // closes the file when open

    bool ReadBuffer(const char* data, int len) override;  // false when not all bytes were written
    void SetFileSize(int total, int body) override;
    int GetFileSize() override;
    void SetHasRecvSize(int n) override;
    int GetHasRecvSize() override;
    void SetFileName(const StringT<char>& name) override { m_strFileName = name; }
    const StringT<char>& GetFileName() override { return m_strFileName; }
    bool OpenFile() override;
    void CloseFile() override;
    int GetInitFileSize() override;
    bool TruncateFile() override;

private:
    static int SizeOfOpenFile(FILE* fp);

    StringT<char> m_strFileName;
    FILE* m_pFile;
    int m_nInitSize;  // file size when the current attempt opened it (0 once emptied)
    int m_nBodySize;  // body bytes the current response announces
    int m_nFullSize;  // full size of the remote file as announced
    int m_nRecvSize;  // body bytes received in the current attempt
    CVxLock m_lock;   // guards the sizes and the open state read by the main thread
};
