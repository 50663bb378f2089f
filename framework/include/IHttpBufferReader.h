// The sink into which an HTTP worker streams the body of a download request, and
// the size counters from which the client publishes download progress.
#pragma once
#include "StringT.h"

class IHttpBufferReader {
public:
    virtual ~IHttpBufferReader() {}
    // Appends len body bytes to the target; false when they could not all be stored.
    virtual bool ReadBuffer(const char* data, int len) = 0;
    // Full size of the remote file and the body length the current response announces.
    virtual void SetFileSize(int total, int body) = 0;
    virtual int GetFileSize() = 0;           // the announced body length
    virtual void SetHasRecvSize(int n) = 0;  // body bytes received in the current attempt
    virtual int GetHasRecvSize() = 0;
    virtual void SetFileName(const StringT<char>& name) = 0;
    virtual const StringT<char>& GetFileName() = 0;
    // Opens the target for appending and notes its size; false (logged) on failure.
    virtual bool OpenFile() = 0;
    virtual void CloseFile() = 0;
    // Size of the target when the attempt opened it (or now, when it is not open).
    virtual int GetInitFileSize() = 0;
    // Empties the open target (the server sent the whole resource, not the rest of it);
    // false when there is no open file or it could not be emptied.
    virtual bool TruncateFile() = 0;
};
