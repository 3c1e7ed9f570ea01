#pragma once
// A blocking HTTP call for the services' worker threads (libcurl underneath): TLS verified,
// connect and total time-outs always set. Never call it on the main thread.

#include <atomic>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  long timeoutSeconds = 30;
  long connectTimeoutSeconds = 10;
  /// When set and it turns true, the call gives up at once (a service shutting down). Not owned.
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
  /// The HTTP status; 0 when no answer came (see `error`).
  long status = 0;
  std::string body;
  /// The ETag header of the answer, if any.
  std::string etag;
  /// Why no answer came (time-out, refused, TLS), empty otherwise.
  std::string error;
  bool Ok() const { return status >= 200 && status < 300; }
};

/// Performs `request` and waits for the answer or the time-out.
HttpResponse PerformHttp(const HttpRequest& request);

}  // namespace platform
