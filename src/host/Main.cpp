#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "host/Commands.h"
#include "host/DemoLoop.h"
#include "host/Failure.h"
#include "host/SoundFileReader.h"

namespace {

constexpr int kLongestBlock = 1 << 18;  // frames; keeps the buffers to a few megabytes
constexpr int kUsageError = 2;

struct Arguments {
    std::string inPath;
    std::string outPath;
    Options options;
};

std::string RefuseEmpty(const std::string& text) {
    return text.empty() ? "must not be empty" : "";
}

void RefuseToSaveOverSound(const Arguments& arguments) {
    const auto resolved = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    };
    const std::filesystem::path save = resolved(arguments.options.savePath);
    if (!save.empty() && (save == resolved(arguments.inPath) || save == resolved(arguments.outPath))) {
        throw Failure("--save " + arguments.options.savePath + " would replace the sound file");
    }
}

void AddPlugInOptions(CLI::App& command, Options& options, const std::string& blockHelp) {
    command
        .add_option("--format", options.format, "A stem name, as `list` shows them (default: by channels)")
        ->type_name("NAME")
        ->check(RefuseEmpty);
    command.add_option("--block", options.blockFrames, blockHelp)
        ->type_name("N")
        ->check(CLI::Range(1, kLongestBlock).description(""));
    command.add_option("--load", options.loadPath, "Start from saved settings")
        ->type_name("FILE")
        ->check(RefuseEmpty);
    command.add_option("--set", options.assignments, "Change a setting, 0 to 1; may be repeated")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
    command.add_option("--save", options.savePath, "Save the settings at the end")
        ->type_name("FILE")
        ->check(RefuseEmpty);
}

void AddRender(CLI::App& app, Arguments& arguments) {
    CLI::App& command = *app.add_subcommand("render", "Put a sound file through the plug-in");
    command.add_option("IN", arguments.inPath, "The sound file to read")->required()->check(RefuseEmpty);
    command.add_option("OUT", arguments.outPath, "The file to write, in the format of its extension")
        ->required()
        ->check(RefuseEmpty);
    AddPlugInOptions(command, arguments.options, "Use the real-time process, in blocks of N frames");
    command.callback([&arguments] {
        RefuseToSaveOverSound(arguments);
        SoundFileReader file(arguments.inPath);
        Render(file, arguments.outPath, arguments.options);
    });
}

void AddPlay(CLI::App& app, Arguments& arguments) {
    CLI::App& command = *app.add_subcommand("play", "Loop a sound through the plug-in, with its editor open");
    command.add_option("IN", arguments.inPath, "The sound file to loop (default: the built-in loop)")
        ->check(RefuseEmpty);
    AddPlugInOptions(command, arguments.options, "Frames in a block");
    command.callback([&arguments] {
        RefuseToSaveOverSound(arguments);
        if (arguments.inPath.empty()) {
            DemoLoop loop;
            Play(loop, arguments.options);
        } else {
            SoundFileReader file(arguments.inPath);
            Play(file, arguments.options);
        }
    });
}

void AddDemo(CLI::App& app, Arguments& arguments) {
    CLI::App& command = *app.add_subcommand("demo", "Render the built-in loop");
    command.add_option("OUT", arguments.outPath, "The file to write")->required()->check(RefuseEmpty);
    command.callback([&arguments] {
        DemoLoop loop;
        Render(loop, arguments.outPath, {});
        std::cout << "Rendered the built-in loop to " << arguments.outPath << '\n';
    });
}

int Run(int argc, char** argv) {
    Arguments arguments;
    CLI::App app("A small host for the Tarvelline3 plug-in", "tarvel-host");
    app.require_subcommand(0, 1);
    app.add_subcommand("list", "Show the effect types and the settings")->callback(List);
    AddRender(app, arguments);
    AddPlay(app, arguments);
    AddDemo(app, arguments);
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) {
            throw CLI::RequiredError("A command");
        }
    } catch (const CLI::Success& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        Tell(std::string(error.what()) + " (see --help)");
        return kUsageError;
    }
    if (!std::cout.flush()) {
        throw SystemFailure("cannot write to the standard output");
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    // A limit on file sizes is then a failed write like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        Tell(error.what());
        return EXIT_FAILURE;
    }
}
