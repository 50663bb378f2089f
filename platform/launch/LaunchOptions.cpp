// The surface options and the relay events of launch options and device tokens.
#include "launch/LaunchOptions.h"

#include <nlohmann/json.hpp>

#include "VxEvtArgs.h"
#include "misc/CRelayEvent.h"
#include "relay/CEnvRelay.h"

using namespace e2d;

// Width, height and the windowed flag come straight from the command-line options. A stencil is
// always requested, and multisampling is always off.
CCGLViewOptions SurfaceOptions(const CHostOptions& options, const CHostDevice& device) {
    CCGLViewOptions viewOptions;
    viewOptions.width = options.nWidth;
    viewOptions.height = options.nHeight;
    viewOptions.window = options.bWindow;
    viewOptions.stencil = true;
    viewOptions.samples = 0;
    // When the display name is empty, the title keeps the default that CCGLViewOptions gives it.
    if (!device.strDisplayName.empty()) viewOptions.title = device.strDisplayName;
    return viewOptions;
}

std::string CanonicalJson(const std::string& strText) {
    // Exceptions are off, so bad input gives a discarded value instead of a throw. dump then
    // writes compact text with object keys sorted: { "b":1, "a":2 } becomes {"a":2,"b":1}.
    const nlohmann::json json = nlohmann::json::parse(strText, nullptr, false);
    if (json.is_discarded()) return std::string();
    return json.dump();
}

void PostDeviceToken(int nKind, const std::string& strText) {
    // The kind goes in the first parameter, 0 in the second, and the text as a VxString.
    VxRelayEvtArgs args(RELAY_EVENT_DEVICE_TOKEN, nKind, 0, VxString(strText));
    GetEnvRelay()->PostRelayEvent(args);
}
