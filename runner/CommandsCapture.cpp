// Pictures of the screen: captures written as PNG files, expectations on pixels and PNG files, and
// what reached the gallery and the share sheet.
#include "runner/Commands.hpp"

#include "platform/formats/files.hpp"
#include "platform/packages/gallery.hpp"
#include "platform/packages/share_sheet.hpp"
#include "platform/render/software_renderer.hpp"
#include "platform/render/texture.hpp"

#include <cmath>
#include <filesystem>
#include <ostream>

namespace vantrel::runner {

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A relative path is under the data root; an absolute one stays as it is. A relative path that
// climbs out of the data root ("../x.png") is refused: it would reach files the run does not own
// while reading as one of the run's own.
fs::path UnderDataRoot(Session& session, const std::string& file, const char* command)
{
    // The path is judged by its text alone, without looking at the disk. Usage is relied on not to
    // return, here and in the callers below: no branch follows it to handle a refused path.
    fs::path path(file);
    if (path.is_absolute())
        return path;
    // Normalising first folds inner steps, so only a real climb leaves ".." in front: "a/../b.png"
    // becomes "b.png" and passes, while "a/../../b.png" becomes "../b.png" and is refused. The
    // test for empty keeps begin() from being dereferenced on a path with no parts.
    fs::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..")
        Usage(std::string(command) + ": '" + file + "' climbs out of the data root; name a file below it or an absolute path");
    return session.engine.options().dataRoot / path;
}

// Rounds to the nearest step instead of cutting off, with halves going away from zero: 0.5 gives
// 127.5 and so 128. Cutting off could report a channel one too low when its float lies just under
// the exact step.
int Channel8(float v) { return static_cast<int>(std::lround(v * 255)); }

// Fails unless the pixel at (x, y) of `picture` is `want` within `tolerance`; `where` names the
// picture in the messages ("the screen" or the file).
void ExpectPixelOf(const char* command, const Texture2D& picture, const std::string& where, int x, int y, const int (&want)[3],
                   int tolerance)
{
    // A point outside the picture is a usage error and not a failed expectation, and it must be
    // caught before GetPixel. The last valid point of a 640x480 picture is (639, 479).
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        Usage(std::string(command) + ": (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside " + where + " of " +
              std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
    Color c = picture.GetPixel(x, y);
    int got[3] = {Channel8(c.r), Channel8(c.g), Channel8(c.b)};
    // Each channel is compared on its own and the tolerance is inclusive: with 200 wanted within
    // 5, 205 passes and 206 fails. Alpha is not compared. The message gives all three channels,
    // whichever one was off.
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            Fail("expected the pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
                 (where == "the screen" ? "" : " of " + where) + " to be " + std::to_string(want[0]) + " " + std::to_string(want[1]) + " " +
                 std::to_string(want[2]) + " within " + std::to_string(tolerance) + ", found " +
                 std::to_string(got[0]) + " " + std::to_string(got[1]) + " " + std::to_string(got[2]));
}

} // namespace

void RunCapture(Session& session, const Arguments& args)
{
    std::string file = args.Rest(0);
    fs::path target = UnderDataRoot(session, file, "capture");
    const Texture2D& screen = session.engine.renderer().ScreenPixels();
    auto png = screen.EncodeToPNG();
    if (!png)
        Usage("capture: " + png.error().message);
    // The error code picks the overload that reports file system errors without throwing. It is
    // not read afterwards: if the folder could not be made, the write that follows is what reports
    // the trouble.
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // The encoded bytes are dereferenced here with no further check, which holds only because
    // Usage above does not return.
    if (auto written = WriteFileAtomic(target, *png); !written)
        Usage("capture: " + written.error().message);
    session.out << "captured " << target.lexically_normal().string() << " (" << screen.width() << "x" << screen.height() << ")\n";
}

void RunExpectPixel(Session& session, const Arguments& args)
{
    // The command table has checked the channels and the tolerance (0..255).
    int want[3] = {args.Int(2), args.Int(3), args.Int(4)};
    // The tolerance is the optional sixth argument. Left out, it is 0, so the channels must match
    // exactly once rounded to 0..255.
    int tolerance = args.size() > 5 ? args.Int(5) : 0;
    ExpectPixelOf("expect pixel", session.engine.renderer().ScreenPixels(), "the screen", args.Int(0), args.Int(1), want, tolerance);
}

void RunExpectPng(Session& session, const Arguments& args)
{
    const std::string& file = args[0];
    int width = args.Int(1), height = args.Int(2);
    // An error from ReadPng fails the expectation, whereas a path that climbs out of the data root
    // is a usage error raised before anything is read.
    auto picture = ReadPng(UnderDataRoot(session, file, "expect png"));
    if (!picture)
        Fail("expected '" + file + "' to be a PNG image: " + picture.error().message);
    // Both sides must match in order: a 480x640 picture fails an expected 640x480.
    if ((*picture)->width() != width || (*picture)->height() != height)
        Fail("expected '" + file + "' to be " + std::to_string(width) + "x" + std::to_string(height) + ", found " +
             std::to_string((*picture)->width()) + "x" + std::to_string((*picture)->height()));
}

void RunExpectPicture(Session& session, const Arguments& args)
{
    const std::string& file = args[0];
    int want[3] = {args.Int(3), args.Int(4), args.Int(5)};
    // The file name comes first, so each index is one higher than in RunExpectPixel and the
    // tolerance is the seventh argument.
    int tolerance = args.size() > 6 ? args.Int(6) : 0;
    auto picture = ReadPng(UnderDataRoot(session, file, "expect picture"));
    if (!picture)
        Fail("expected '" + file + "' to be a PNG image: " + picture.error().message);
    ExpectPixelOf("expect picture", **picture, "'" + file + "'", args.Int(1), args.Int(2), want, tolerance);
}

void RunGallery(Session& session, const Arguments&)
{
    // Reads the same folder as RunExpectGallery, so this listing shows exactly the names which
    // that command counts.
    auto pictures = Gallery::Pictures(session.engine.options().dataRoot / "gallery");
    session.out << "gallery: " << pictures.size() << (pictures.size() == 1 ? " picture\n" : " pictures\n");
    for (const std::string& picture : pictures)
        session.out << "  " << picture << "\n";
}

void RunExpectGallery(Session& session, const Arguments& args)
{
    int want = args.Int(0);
    auto pictures = Gallery::Pictures(session.engine.options().dataRoot / "gallery");
    if (static_cast<int>(pictures.size()) != want) {
        // Each name is added with a blank in front, so the message ends like "found 2: a.png
        // b.png", or plainly "found 0" when there are none.
        std::string listed;
        for (const std::string& picture : pictures)
            listed += " " + picture;
        Fail("expected " + std::to_string(want) + " pictures in the gallery, found " +
             std::to_string(pictures.size()) + (listed.empty() ? "" : ":" + listed));
    }
}

void RunShares(Session& session, const Arguments&)
{
    auto shared = ShareSheet::Shared(session.engine.options().dataRoot / "shared");
    session.out << "shares: " << shared.size() << "\n";
    for (const std::string& name : shared)
        session.out << "  shared/" << name << "\n";
}

void RunExpectShares(Session& session, const Arguments& args)
{
    int want = args.Int(0);
    auto shared = ShareSheet::Shared(session.engine.options().dataRoot / "shared");
    // Only the number of shares is compared. The names are not in the message; RunShares lists
    // them from the same folder.
    if (static_cast<int>(shared.size()) != want)
        Fail("expected " + std::to_string(want) + " shared pictures, found " + std::to_string(shared.size()));
}

} // namespace vantrel::runner
