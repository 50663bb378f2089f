// The run's options as the launch needs them: the GL surface asked of the engine, and
// the launch options and device tokens posted to the scripts as relay events.
#pragma once

#include <string>

#include "host/CHostDevice.h"
#include "host/CHostOptions.h"
#include "platform/CCGLSurfaceView.h"

// The surface of the command line's size, headless or in a window, titled with the
// bundle's display name: RGBA8 colour, 24-bit depth with an 8-bit stencil (clipping
// nodes clip), no multisampling. Where the GL offers no stencil the surface keeps a
// 16-bit depth buffer alone (said in the log) and clipping nodes draw unclipped.
e2d::CCGLViewOptions SurfaceOptions(const CHostOptions& options, const CHostDevice& device);

// JSON text in canonical form (nlohmann-json's dump); empty when it does not parse.
std::string CanonicalJson(const std::string& strText);

// A device-token relay event of the kind (launch options, token, failure, notification).
void PostDeviceToken(int nKind, const std::string& strText);
