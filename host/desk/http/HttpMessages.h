#pragma once
// A request as the desk's handlers read it, and the answer they write. Names of headers and
// of query parameters compare without regard to letter case for headers, exactly for
// parameters; where a name comes more than once, the first one counts.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::desk {

struct HttpRequest {
    std::string method;
    std::string path;  // decoded, without its query
    std::vector<std::pair<std::string, std::string>> headers;  // as they came
    std::vector<std::pair<std::string, std::string>> params;   // of the query, decoded, as they came
    std::string body;

    bool hasHeader(std::string_view name) const { return headerCount(name) > 0; }
    // The first header of that name; empty when there is none.
    std::string headerValue(std::string_view name) const;
    std::size_t headerCount(std::string_view name) const;
    bool hasParam(std::string_view name) const;
    // The first parameter of that name; empty when there is none.
    std::string paramValue(std::string_view name) const;
};

// Where an answer that is a stream writes, piece by piece.
class EventSink {
public:
    virtual ~EventSink() = default;
    // False when the client cannot take it: the stream ends.
    virtual bool write(std::string_view piece) = 0;
    // The stream ends whole.
    virtual void done() = 0;
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;
    // For an answer that is a stream: called again and again, each time writing what is new,
    // until it calls done or returns false (which cuts the connection).
    std::function<bool(EventSink&)> stream;

    void setHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    std::string headerValue(std::string_view name) const;
    void setContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
    }
    void setEventStream(std::string type, std::function<bool(EventSink&)> provider) {
        contentType = std::move(type);
        stream = std::move(provider);
    }
};

// Whether a check of a request's head answered it, or the request goes on to its handler.
enum class HeadCheck { answered, passed };

}  // namespace host::desk
