// Runs a fuzz target over the files it is given, without libFuzzer: the seeds and whatever
// inputs once broke a target run in every test run, with the target's own checks. The run
// gets a TMPDIR of its own, and each input must leave it as empty as it found it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// A fresh folder below the TMPDIR the run was given, removed with the object. Its `tmp` is
// TMPDIR for the run; when the session names no runtime folder, its `runtime` stands in, as
// the toolkit would otherwise make one in TMPDIR.
class ReplayFolder {
public:
    ReplayFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string root =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kestro-replay-XXXXXX";
        if (mkdtemp(root.data()) == nullptr) {
            std::perror(root.c_str());
            return;
        }
        Root = root;
        Tmp = Root / "tmp";
        std::error_code error;
        std::filesystem::create_directory(Tmp, error);
        setenv("TMPDIR", Tmp.c_str(), 1);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            const std::filesystem::path own = Root / "runtime";
            std::filesystem::create_directory(own, error);
            std::filesystem::permissions(own, std::filesystem::perms::owner_all, error);
            setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
        }
    }
    ~ReplayFolder() {
        std::error_code ignored;
        if (!Root.empty())
            std::filesystem::remove_all(Root, ignored);
    }
    bool isValid() const { return !Root.empty() && std::filesystem::is_directory(Tmp); }

    // Names what was left in TMPDIR since the last call, and clears it for the next input.
    int leftBehind(const std::string& by) {
        int found = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Tmp, error)) {
            std::fprintf(stderr, "%s left %s behind in TMPDIR\n", by.c_str(),
                         entry.path().filename().c_str());
            ++found;
        }
        for (const auto& entry : std::filesystem::directory_iterator(Tmp, error))
            std::filesystem::remove_all(entry.path(), error);
        return found;
    }

private:
    std::filesystem::path Root;
    std::filesystem::path Tmp;
};

int replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::printf("%s: %zu bytes\n", file.c_str(), bytes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The targets may change the current directory; the inputs are found before they start.
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = std::filesystem::absolute(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s FILE|DIRECTORY...\n", argv[0]);
        return 2;
    }
    ReplayFolder temp;
    if (!temp.isValid())
        return 2;
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    int failures = temp.leftBehind("the start") > 0;
    for (const std::filesystem::path& file : files) {
        failures += replay(file);
        failures += temp.leftBehind(file.string()) > 0;
    }
    return failures == 0 ? 0 : 1;
}
