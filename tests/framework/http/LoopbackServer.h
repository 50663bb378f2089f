// Test helpers on 127.0.0.1: a scripted TCP server, where each accepted connection plays
// the next step (read one HTTP request, kept for the test; write the step's byte strings
// in order or drip them; stream filler; then close or wait for the peer to go), and a
// listener that takes requests without ever answering.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rztest {

struct ServerStep {
    std::vector<std::string> writes;  // written one after another, a moment apart
    bool bReadRequest = true;         // read one request before writing
    bool bClose = true;               // close after the writes; false: wait for the peer
    bool bHold = false;               // keep the connection without reading until the server ends
    unsigned uDripMs = 0;             // > 0: writes after the first go out a byte at a time, this far apart
    size_t uStreamBytes = 0;          // then this many filler bytes, or fewer when the peer goes
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<ServerStep> steps) : m_steps(std::move(steps)) {
        m_listen = Listen(16, m_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // A socket listening on 127.0.0.1 at a free port (set in port).
    static int Listen(int backlog, unsigned short& port) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        struct sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, (struct sockaddr*)&sa, sizeof(sa));
        listen(fd, backlog);
        socklen_t len = sizeof(sa);
        getsockname(fd, (struct sockaddr*)&sa, &len);
        port = ntohs(sa.sin_port);
        return fd;
    }
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_thread.join();
        close(m_listen);
    }

    unsigned short Port() const { return m_port; }
    int Accepted() const { return m_accepted; }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests;
    }

    // A port on 127.0.0.1 where nothing listens (bound, then released).
    static unsigned short ClosedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, (struct sockaddr*)&sa, sizeof(sa));
        socklen_t len = sizeof(sa);
        getsockname(fd, (struct sockaddr*)&sa, &len);
        close(fd);
        return ntohs(sa.sin_port);
    }

private:
    bool WaitReadable(int fd) {
        while (!m_stop) {
            struct pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) return true;
        }
        return false;
    }

    void Serve() {
        for (size_t i = 0; i < m_steps.size(); ++i) {
            if (!WaitReadable(m_listen)) return;
            int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            ++m_accepted;
            Play(fd, m_steps[i]);
            close(fd);
        }
    }

    // Paces the server's own writes; false once the server is ending.
    bool Pause(unsigned ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return !m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
    }

    static bool SendAll(int fd, const char* data, size_t len) {
        size_t off = 0;
        while (off < len) {
            ssize_t n = send(fd, data + off, len - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += (size_t)n;
        }
        return true;
    }

    bool Write(int fd, const ServerStep& step) {
        for (size_t i = 0; i < step.writes.size(); ++i) {
            if (i > 0 && !Pause(2)) return false;
            const std::string& w = step.writes[i];
            if (step.uDripMs == 0 || i == 0) {
                if (!SendAll(fd, w.data(), w.size())) return false;
                continue;
            }
            for (size_t b = 0; b < w.size(); ++b) {
                if ((b > 0 && !Pause(step.uDripMs)) || !SendAll(fd, w.data() + b, 1)) return false;
            }
        }
        const std::string filler(64 << 10, 'f');
        for (size_t left = step.uStreamBytes; left > 0 && !m_stop;) {
            size_t n = left < filler.size() ? left : filler.size();
            if (!SendAll(fd, filler.data(), n)) return false;
            left -= n;
        }
        return true;
    }

    void Play(int fd, const ServerStep& step) {
        if (step.bReadRequest) ReadRequest(fd);
        if (!Write(fd, step)) return;
        if (step.bHold) {
            Pause(24u * 3600u * 1000u);
            return;
        }
        if (step.bClose) return;
        char buf[4096];
        while (WaitReadable(fd) && recv(fd, buf, sizeof(buf), 0) > 0) {}
    }

    // One request: the header up to the blank line, then Content-Length body bytes.
    void ReadRequest(int fd) {
        std::string req;
        size_t need = std::string::npos;
        char buf[4096];
        while (need == std::string::npos || req.size() < need) {
            if (!WaitReadable(fd)) break;
            ssize_t n = recv(fd, buf, sizeof(buf), 0);
            if (n <= 0) break;
            req.append(buf, (size_t)n);
            size_t h = req.find("\r\n\r\n");
            if (need == std::string::npos && h != std::string::npos) {
                size_t cl = req.find("Content-Length: ");
                size_t body = cl < h ? (size_t)atol(req.c_str() + cl + 16) : 0;
                need = h + 4 + body;
            }
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(req);
    }

    std::vector<ServerStep> m_steps;
    int m_listen = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A listener that takes connections without answering, so that every request waits for its response.
class MuteListener {
public:
    MuteListener() { m_fd = LoopbackServer::Listen(512, m_port); }
    ~MuteListener() {
        for (int fd : m_conns) close(fd);
        close(m_fd);
    }
    unsigned short Port() const { return m_port; }

    // Accepts n connections and reads each one's request header; false after 30 s.
    bool TakeRequests(size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_conns.size() < n) {
            struct pollfd p = {m_fd, POLLIN, 0};
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (poll(&p, 1, 100) <= 0) continue;
            int fd = accept(m_fd, nullptr, nullptr);
            if (fd < 0) continue;
            m_conns.push_back(fd);
            std::string head;
            char buf[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                struct pollfd q = {fd, POLLIN, 0};
                if (std::chrono::steady_clock::now() > deadline) return false;
                if (poll(&q, 1, 100) <= 0) continue;
                ssize_t got = recv(fd, buf, sizeof(buf), 0);
                if (got <= 0) return false;
                head.append(buf, (size_t)got);
            }
        }
        return true;
    }

private:
    int m_fd = -1;
    unsigned short m_port = 0;
    std::vector<int> m_conns;
};

}  // namespace rztest
