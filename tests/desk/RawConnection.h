#pragma once
// A connection to a server on the loopback address that sends exactly the bytes a test gives
// (duplicate headers, a request that stops halfway) and reads the answer as it comes.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace host::desk::testing {

struct RawResponse {
    int status = 0;
    std::string head;  // the status line and the headers
    std::string body;  // as far as Content-Length says; empty for a stream
};

class RawConnection {
public:
    // Connects at once; connected() says whether it could.
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection& operator=(RawConnection&&) = delete;

    bool connected() const { return socket_ >= 0; }
    bool send(std::string_view bytes);
    // The answer once its head and the body its Content-Length states have come; nothing when
    // the connection closes first or timeout passes.
    std::optional<RawResponse> response(std::chrono::milliseconds timeout);
    // Whether the server closes the connection within timeout; what it sends meanwhile is read
    // and dropped.
    bool closesWithin(std::chrono::milliseconds timeout);

private:
    // Reads what is there into received_, waiting until deadline; false once the connection has
    // closed or the deadline has passed.
    bool receive(std::chrono::steady_clock::time_point deadline);

    int socket_ = -1;
    std::string received_;
};

}  // namespace host::desk::testing
