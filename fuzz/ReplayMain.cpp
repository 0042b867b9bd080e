// The main of a fuzz target in the ordinary build: feeds every file of the folders (or the files) named on
// the command line to the target's entry point, in name order, each as an exact-size heap copy so that
// AddressSanitizer sees a read past its end. A folder without inputs fails: a corpus that went missing must
// not pass in silence.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& path)
{
    std::vector<fs::path> inputs;
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else if (fs::is_regular_file(path)) {
        inputs.push_back(path);
    }
    return inputs;
}

bool replay(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    const std::vector<char> contents {std::istreambuf_iterator<char>(stream), {}};
    // Exactly the input's bytes on the heap, nothing after them.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[contents.size()]);
    std::copy(contents.begin(), contents.end(), copy.get());
    std::printf("%s (%zu bytes)\n", file.c_str(), contents.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(copy.get(), contents.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs\n", argv[i]);
            return 1;
        }
        for (const fs::path& input : inputs) {
            if (!replay(input)) {
                std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
