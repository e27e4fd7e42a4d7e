// DesktopLinkOpener.h: external links opened by the desktop's own opener (the window's link
// service). Only http and https addresses are handed over, as one argument, never through a
// shell. Look next: Services.h.
#pragma once

#include "services/Services.h"

class DesktopLinkOpener : public LinkOpener
{
  public:
    void Open(const std::string& url) override;
};
