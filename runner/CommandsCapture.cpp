// Pictures of the screen: captures written as PNG files and expectations on pixels and PNG files.
#include "runner/Commands.hpp"

#include "platform/formats/files.hpp"
#include "platform/render/software_renderer.hpp"
#include "platform/render/texture.hpp"

#include <cmath>
#include <filesystem>
#include <ostream>

namespace vantrel::runner {

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A relative path is under the data root; an absolute one stays as it is.
fs::path UnderDataRoot(Session& session, const std::string& file)
{
    fs::path path(file);
    return path.is_absolute() ? path : session.engine.options().dataRoot / path;
}

int Channel8(float v) { return static_cast<int>(std::lround(v * 255)); }

} // namespace

void RunCapture(Session& session, const Arguments& args)
{
    std::string file = args.Rest(0);
    fs::path target = UnderDataRoot(session, file);
    const Texture2D& screen = session.engine.renderer().ScreenPixels();
    auto png = screen.EncodeToPNG();
    if (!png)
        Usage("capture: " + png.error().message);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (auto written = WriteFileAtomic(target, *png); !written)
        Usage("capture: " + written.error().message);
    session.out << "captured " << file << " (" << screen.width() << "x" << screen.height() << ")\n";
}

void RunExpectPixel(Session& session, const Arguments& args)
{
    int x = args.Int(0), y = args.Int(1);
    int want[3] = {args.Int(2), args.Int(3), args.Int(4)};
    int tolerance = args.size() > 5 ? args.Int(5) : 0;
    const Texture2D& screen = session.engine.renderer().ScreenPixels();
    if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height())
        Usage("expect pixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the screen of " +
              std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    Color c = screen.GetPixel(x, y);
    int got[3] = {Channel8(c.r), Channel8(c.g), Channel8(c.b)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            Fail("expected the pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ") to be " +
                 std::to_string(want[0]) + " " + std::to_string(want[1]) + " " + std::to_string(want[2]) +
                 " within " + std::to_string(tolerance) + ", found " + std::to_string(got[0]) + " " +
                 std::to_string(got[1]) + " " + std::to_string(got[2]));
}

void RunExpectPng(Session& session, const Arguments& args)
{
    const std::string& file = args[0];
    int width = args.Int(1), height = args.Int(2);
    auto picture = ReadPng(UnderDataRoot(session, file));
    if (!picture)
        Fail("expected '" + file + "' to be a PNG image: " + picture.error().message);
    if ((*picture)->width() != width || (*picture)->height() != height)
        Fail("expected '" + file + "' to be " + std::to_string(width) + "x" + std::to_string(height) + ", found " +
             std::to_string((*picture)->width()) + "x" + std::to_string((*picture)->height()));
}

} // namespace vantrel::runner
