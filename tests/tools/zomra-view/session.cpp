// The child-process sessions behind the tool tests.
#include "session.h"

#include <cstdlib>
#include <png.h>
#include <sys/stat.h>

ToolSession::ToolSession() {
    // mkdtemp writes the final name over the X's, so this must be a writable array. When it fails
    // dir_ stays empty, which marks a session without a folder.
    char tmpl[] = "/tmp/zomra-tool-XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
}

ToolSession::~ToolSession() {
    if (dir_.empty()) return;
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (system(cmd.c_str()) != 0) return;
}

SessionOutcome ToolSession::Run(const std::string& program, const std::vector<std::string>& args,
                                const std::string& script, const std::vector<std::string>& env) {
    // Each run keeps its own lock folder, so no run is taken for another copy of the last.
    std::string runDir = dir_ + "/run" + std::to_string(++runs_);
    mkdir(runDir.c_str(), 0700);
    std::vector<std::string> vars = {"ZOMRA_DISPLAY=headless", "ZOMRA_CLOCK=virtual",
                                     "XDG_RUNTIME_DIR=" + runDir, "HOME=" + runDir};
    // An empty script leaves ZOMRA_SCRIPT out of the settings made here. The script file is
    // written anew by each run that has one.
    if (!script.empty()) {
        std::string scriptPath = dir_ + "/session.txt";
        WriteWholeFile(scriptPath, script);
        vars.push_back("ZOMRA_SCRIPT=" + scriptPath);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string errPath = runDir + "/stderr.txt";
    // Scripts name their shots without a path and the tests read them from Dir(), so the child is
    // given dir_.
    pid_t pid = StartChild(argv, vars, dir_, errPath);
    SessionOutcome out;
    // A pid of 0 means nothing was started; status keeps its default of -1.
    if (!pid) {
        out.stderrText = "cannot start " + program;
        return out;
    }
    ChildOutcome child = FinishChild(pid, errPath);
    out.status = child.status;
    out.stderrText = (child.hung ? "the session hung\n" : "") + child.stderrText;
    return out;
}

bool ReadPng(const std::string& path, RgbImage& image) {
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // Set between the two calls: the first fills in the file's own format, and this one makes
    // libpng convert to three bytes a pixel. PNG_IMAGE_SIZE depends on it, so it must come before
    // the buffer is sized.
    img.format = PNG_FORMAT_RGB;
    image.width = img.width;
    image.height = img.height;
    image.rgb.assign(PNG_IMAGE_SIZE(img), 0);
    // A row stride of 0 means rows without padding, as RgbImage::At expects.
    return png_image_finish_read(&img, nullptr, image.rgb.data(), 0, nullptr) != 0;
}
