/*
 * Fills a fixed set of PPD lines with the names from the description, then adds the optional fax
 * line and the caller's extra lines. The names are checked before the file is opened. The stream's
 * error state is looked at once, at the end, so a failure to open or to write surfaces there.
 */
#include "tests/support/PpdWriter.h"

#include <fstream>
#include <stdexcept>

namespace nexolt::testsupport {
namespace {

// Returns its argument, not a copy, so the result lives only as long as the text passed in.
const std::string& quotable(const std::string& text)
{
    if (text.find_first_of("\"\r\n") != std::string::npos)
        throw std::invalid_argument("a PPD text cannot hold quotes or line breaks: " + text);
    return text;
}

} // namespace

void writePpd(const std::filesystem::path& file, const PpdDescription& description)
{
    // These checks come before the stream truncates the file, so a rejected name leaves an
    // existing file as it was.
    const std::string& manufacturer = quotable(description.manufacturer);
    const std::string& model = quotable(description.model);
    // Must be a string of its own: the conditional yields a temporary, and a reference to it would
    // dangle after this statement.
    const std::string nickName
        = quotable(description.nickName.empty() ? manufacturer + " " + model : description.nickName);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Sizes are in points. The imageable areas leave 12 points on each side: for A4, 595 - 12 =
    // 583 and 842 - 12 = 830.
    out << "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"NEXOLT.PPD\"\n"
        << "*Manufacturer: \"" << manufacturer << "\"\n"
        << "*Product: \"(" << model << ")\"\n"
        << "*ModelName: \"" << manufacturer << " " << model << "\"\n"
        << "*ShortNickName: \"" << manufacturer << " " << model << "\"\n"
        << "*NickName: \"" << nickName << "\"\n"
        << "*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n"
           "*ColorDevice: True\n"
           "*DefaultColorSpace: RGB\n"
           "*FileSystem: False\n"
           "*Throughput: \"30\"\n"
           "*LandscapeOrientation: Plus90\n"
           "*TTRasterizer: Type42\n"
           "*OpenUI *PageSize/Media Size: PickOne\n"
           "*DefaultPageSize: A4\n"
           "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n"
           "*DefaultPageRegion: A4\n"
           "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: A4\n"
           "*ImageableArea A4/A4: \"12 12 583 830\"\n"
           "*ImageableArea Letter/Letter: \"12 12 600 780\"\n"
           "*DefaultPaperDimension: A4\n"
           "*PaperDimension A4/A4: \"595 842\"\n"
           "*PaperDimension Letter/Letter: \"612 792\"\n";
    if (description.fax)
        out << "*cupsFax: \"true\"\n";
    // Extra lines skip the quote check, since a PPD line normally needs quotes around its value.
    for (const std::string& line : description.extraLines)
        out << line << "\n";
    // Flushing pushes out buffered text, so that a late write error is seen here too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace nexolt::testsupport
