// Test helper: Debian's nginx serving a temporary directory on 127.0.0.1 at a free
// port, with its configuration, pid, logs and temp paths inside the temp dir.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "TempDir.h"

// Declared here so posix_spawn can hand nginx the test process's own environment.
extern char** environ;

namespace rztest {

// Create it, then check Ready before use: the constructor writes the configuration, spawns nginx
// and waits for its port, and the destructor stops and reaps the child. When the binary or the
// temp dir is missing, Ready stays false and Port stays 0.
class NginxServer {
public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";
    static bool Available() { return access(kBinary, X_OK) == 0; }

    NginxServer() {
        // Returning early leaves m_pid at -1, so the destructor neither signals nor waits.
        if (!Available() || m_dir.path().empty()) return;
        // The port is bound and released here, and nginx binds it itself from the config below.
        m_port = LoopbackServer::ClosedPort();
        const std::string p = m_dir.path();
        // "daemon off" and "master_process off" keep nginx as the spawned process itself, so m_pid
        // is the process to signal and reap. Every path nginx writes (pid, error log, temp dirs)
        // lies under p, so runs do not touch shared system locations.
        const std::string conf =
            "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            "pid " +
            p + "/nginx.pid;\nerror_log " + p +
            "/error.log;\n"
            "events { worker_connections 64; }\n"
            "http {\n  access_log off;\n"
            "  client_body_temp_path " +
            p + "/body;\n  proxy_temp_path " + p +
            "/proxy;\n"
            "  fastcgi_temp_path " +
            p + "/fastcgi;\n  uwsgi_temp_path " + p +
            "/uwsgi;\n"
            "  scgi_temp_path " +
            p +
            "/scgi;\n"
            "  server { listen 127.0.0.1:" +
            std::to_string(m_port) + "; root " + p +
            "/www; sendfile on; }\n"
            "}\n";
        m_dir.write("nginx.conf", conf);
        // Writing a placeholder creates www, so the configured root exists before nginx starts.
        m_dir.write("www/.keep", "");
        std::string confPath = p + "/nginx.conf";
        const char* argv[] = {kBinary, "-p", p.c_str(), "-c", confPath.c_str(), nullptr};
        if (posix_spawn(&m_pid, kBinary, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            m_pid = -1;
            return;
        }
        // Ready only once a connect succeeds; a child that already exited leaves m_pid at -1.
        m_bReady = WaitListening();
    }
    // Skipped when spawn failed or WaitListening already reaped an exited child, so no stale pid
    // is signalled.
    ~NginxServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    bool Ready() const { return m_bReady; }
    unsigned short Port() const { return m_port; }
    // Writes a file under the served root; returns its full path.
    std::string Publish(const std::string& name, const std::string& bytes) { return m_dir.write("www/" + name, bytes); }
    std::string Root() const { return m_dir.path() + "/www"; }
    std::string ErrorLog() const { return TempDir::read(m_dir.path() + "/error.log"); }

private:
    // Polls for the listening port up to 60 s (a loaded machine can be slow to start nginx).
    bool WaitListening() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            struct sockaddr_in sa = {};
            sa.sin_family = AF_INET;
            sa.sin_port = htons(m_port);
            sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Each try uses a fresh socket, because a socket whose connect failed is not reused.
            bool ok = connect(fd, (struct sockaddr*)&sa, sizeof(sa)) == 0;
            close(fd);
            if (ok) return true;
            int status = 0;
            // A child that exited (for example on a config error or a taken port) ends the wait at
            // once instead of after 60 s.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            // 10 ms between tries.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TempDir m_dir;
    pid_t m_pid = -1;
    unsigned short m_port = 0;
    bool m_bReady = false;
};

}  // namespace rztest
