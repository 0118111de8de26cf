// make_page: writes the page's index.html and style.css when the site is
// built, from their templates in web/site/, the layout in forms/ and the
// texts of the test flow.
//
//   make_page <site> <index.html template> <style.css template> <picture>...
//
// The pictures are the background picture's sizes, the layout's own first;
// their sizes are read from the files themselves.

#include "html.h"
#include "jpeg_size.h"
#include "layout_css.h"
#include "windows_markup.h"

#include "forms/design.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

// Replaces every `marker` of the template, of which there must be one at least.
void Fill(std::string& text, std::string_view marker, const std::string& content)
{
    std::size_t at = text.find(marker);
    if (at == std::string::npos)
        throw std::runtime_error("the template has no " + std::string(marker));
    for (; at != std::string::npos; at = text.find(marker, at + content.size()))
        text.replace(at, marker.size(), content);
}

page::PictureFile Picture(const std::filesystem::path& path)
{
    const std::optional<forms::Size> size = page::JpegSize(Read(path));
    if (!size)
        throw std::runtime_error(path.string() + " is not a JPEG picture");
    return {path.filename().string(), *size};
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 5)
            throw std::runtime_error("usage: make_page <site> <index.html template> <style.css template> <picture>...");
        const std::filesystem::path site = argv[1];
        std::vector<page::PictureFile> pictures;
        for (int i = 4; i < argc; ++i)
            pictures.push_back(Picture(argv[i]));

        std::string index = Read(argv[2]);
        Fill(index, "@TITLE@", page::Escaped(forms::design::Title));
        Fill(index, "@MAIN_WINDOW@", page::MainWindow(pictures));
        Fill(index, "@TEMPLATES@", page::InformationWindowTemplate(pictures) + "\n" + page::NoticeTemplate());
        Write(site / "index.html", index);

        std::string style = Read(argv[3]);
        Fill(style, "@LAYOUT@", page::LayoutCss(pictures.front().size));
        Write(site / "style.css", style);
    } catch (const std::exception& error) {
        std::cerr << "make_page: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
