#include "gui/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include "gui/qt_outputs.h"

namespace {

class CDesktopUrlOpener : public IUrlOpener {
public:
    // False when the desktop has no handler for the address.
    bool Open(const std::string& url) override {
        return QDesktopServices::openUrl(QUrl(ToQt(url), QUrl::StrictMode));
    }
};

CDesktopUrlOpener g_desktop;
IUrlOpener* g_opener = &g_desktop;

}  // namespace

IUrlOpener& UrlOpener() { return *g_opener; }

void SetUrlOpener(IUrlOpener* opener) { g_opener = opener ? opener : &g_desktop; }
