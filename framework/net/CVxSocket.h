// One client TCP connection of the socket service: a non-blocking descriptor, the
// output the kernel has not taken yet, and the input packets are cut from.
#pragma once
#include <vector>
#include "CVxLock.h"
#include "IVxNetwork.h"

class CVxSocket {
public:
    CVxSocket();
    ~CVxSocket();  // closes

    // Creates the descriptor (buffers, non-blocking mode) and keeps id and size function.
    bool Init(int nId, lpGetPacketSizeFunc pfnSize);
    // Init, then starts connecting; true when the connection is made or under way.
    // Host names other than dotted quads go through the utility service's host cache.
    bool Connect(int nId, const StringT<char>& host, unsigned short port, lpGetPacketSizeFunc pfnSize);
    void Close();  // closes the descriptor and empties both buffers
    bool IsClosed() const { return m_nSocket == -1; }
    int GetSocket() const { return m_nSocket; }
    int GetId() const { return m_nId; }

    // Main thread: sends now, or queues behind pending output (order kept).
    bool Send(const std::vector<char>& rBuffer);
    bool HasPendingData();
    bool Flush();  // socket thread: one send of the pending output
    // Socket thread: reads what is available (until input reaches uMaxInput bytes).
    bool Recv(unsigned uMaxInput);
    // Socket thread: moves the first complete packet to out; an illegal size closes.
    bool GetPacket(std::vector<char>& out);
    size_t GetInputSize();
    // Socket thread: appends received bytes to the input (also the fuzzers' entry).
    void AppendInput(const char* data, size_t len);

private:
    static unsigned long Resolve(const StringT<char>& host);

    int m_nId;
    int m_nSocket;
    std::vector<char> m_vecOutput;  // pending output starts at m_uOutputHead
    size_t m_uOutputHead;
    CVxLock m_outputLock;
    std::vector<char> m_vecInput;
    CVxLock m_inputLock;
    lpGetPacketSizeFunc m_pfnSize;
};
