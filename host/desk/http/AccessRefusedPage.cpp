/*
 * Builds the refusal page as one string: the reason depends on whether the request brought a
 * token, and the instructions after it are the same for both.
 */
#include "host/desk/http/AccessRefusedPage.h"

namespace host::desk {

// addressStart goes into the HTML as it is, without escaping, so it must be text that can stand
// there unchanged.
std::string accessRefusedPage(const std::string& addressStart, bool tokenGiven) {
    const std::string why = tokenGiven
        ? "<p>The token in this address is not the desk's. The desk makes a new one when it is started with "
          "<code>--new-token</code>, and each data directory has its own.</p>"
        : "<p>This address has no token. The desk answers only the address it printed, with the token that "
          "keeps other pages and other people off your forms.</p>";
    // The style is inline because the page's policy allows that and loads nothing from elsewhere.
    return "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>olva desk: open the address it printed</title>\n"
           "<style>body { font: 15px/1.5 \"DejaVu Sans\", Arial, sans-serif; max-width: 38rem; margin: 3rem auto; "
           "padding: 0 1rem; } h1 { font-size: 1.5rem; } code { font-size: 0.95em; }</style>\n"
           "</head>\n<body>\n<h1>Open the address that olva desk printed</h1>\n" + why +
           "\n<p>In the terminal where <code>olva desk</code> runs, find the line that begins with <code>" + addressStart +
           "</code> and open that whole address. If the desk is not running, start it again with "
           "<code>olva desk</code>: it prints the address when it is ready.</p>\n</body>\n</html>\n";
}

}  // namespace host::desk
