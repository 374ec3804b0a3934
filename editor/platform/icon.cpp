/*
 * Keeps a process-wide registry of icons keyed by resource id. AfxRegisterIconResource fills it
 * from XPM data, and LoadIconW looks it up with the single program instance handle. DrawIcon
 * scales an icon to the system icon size and writes it pixel by pixel into the context's surface.
 * The context's logical-to-device mapping places it.
 */
#include "icon.h"

#include "device_context.h"
#include "surface.h"
#include "system_metrics.h"

#include <map>
#include <memory>

namespace {

std::map<UINT, std::unique_ptr<HICON__>>& iconResources() {
    static std::map<UINT, std::unique_ptr<HICON__>> icons;
    return icons;
}

} // namespace

struct HINSTANCE__ {};

HINSTANCE AfxGetInstanceHandle() {
    static HINSTANCE__ program;
    return &program;
}

void AfxRegisterIconResource(UINT id, const char* const* xpm) {
    auto& icon = iconResources()[id];
    // Registering the same id a second time keeps the first image.
    if (!icon) {
        icon = std::make_unique<HICON__>();
        icon->image = QImage(xpm).convertToFormat(QImage::Format_RGB32);
    }
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    auto id = reinterpret_cast<std::uintptr_t>(name);
    // Only an id that fits in 16 bits, carried in the name pointer, is looked up; a larger value,
    // such as a pointer to a name, gives null.
    if (instance != AfxGetInstanceHandle() || id > 0xFFFF) {
        return nullptr;
    }
    auto found = iconResources().find(static_cast<UINT>(id));
    return found != iconResources().end() ? found->second.get() : nullptr;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (dc == nullptr || icon == nullptr || icon->image.isNull()) {
        return FALSE;
    }
    QImage picture = icon->image.scaled(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    // Only the origin is mapped, so the icon keeps its pixel size whatever the mapping's scale.
    POINT origin = dc->toDevice(POINT{x, y});
    Surface& surface = dc->surface();
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            QRgb rgb = picture.pixel(column, row);
            // Each pixel is written as a plain RGB colour, with no alpha.
            surface.setPixel(origin.x + column, origin.y + row,
                             RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    }
    return TRUE;
}
