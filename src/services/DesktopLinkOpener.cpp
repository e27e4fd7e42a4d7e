// DesktopLinkOpener.cpp: the window's link service.
#include "services/DesktopLinkOpener.h"

#include "platform/Log.h"
#include "platform/SdlPlatform.h"

void DesktopLinkOpener::Open(const std::string& url)
{
    pv::Log::Write("open url " + url);
    pv::OpenUrlWithDesktop(url);
}
