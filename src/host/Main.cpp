#include <CLI/CLI.hpp>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>

#include "host/Commands.h"
#include "host/DemoLoop.h"
#include "host/Failure.h"
#include "host/readers/SoundFileReader.h"

namespace {

constexpr int kLongestBlock = 1 << 18;  // frames; keeps the buffers to a few megabytes
constexpr int kUsageError = 2;

struct Arguments {
    std::string inPath;
    std::string outPath;
    Options options;
};

/// A command and what it does, once the whole line is known to be good.
struct Command {
    CLI::App* parser;
    std::function<void()> run;
};

/// A fault in the command line, in our own words.
struct UsageFailure : Failure {
    using Failure::Failure;
};

std::string RefuseEmpty(const std::string& text) {
    return text.empty() ? "must not be empty" : "";
}

/// Only digits: the parser's own conversion reads "010" as eight.
int BlockFrames(const std::string& text) {
    int frames = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, frames);
    if (error != std::errc() || stop != end || frames < 1 || frames > kLongestBlock) {
        throw CLI::ValidationError(
            "--block", "\"" + text + "\" is not a whole number from 1 to " + std::to_string(kLongestBlock));
    }
    return frames;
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
    command
        .add_option_function<std::string>(
            "--block", [&options](const std::string& text) { options.blockFrames = BlockFrames(text); },
            blockHelp)
        ->type_name("N");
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

Command AddRender(CLI::App& app, Arguments& arguments) {
    CLI::App& command = *app.add_subcommand("render", "Put a sound file through the plug-in");
    command.add_option("IN", arguments.inPath, "The sound file to read")->required()->check(RefuseEmpty);
    command.add_option("OUT", arguments.outPath, "The file to write, in the format of its extension")
        ->required()
        ->check(RefuseEmpty);
    AddPlugInOptions(command, arguments.options, "Use the real-time process, in blocks of N frames");
    return {&command, [&arguments] {
                RefuseToSaveOverSound(arguments);
                SoundFileReader file(arguments.inPath);
                Render(file, arguments.outPath, arguments.options);
            }};
}

Command AddPlay(CLI::App& app, Arguments& arguments) {
    CLI::App& command = *app.add_subcommand("play", "Loop a sound through the plug-in, with its editor open");
    command.add_option("IN", arguments.inPath, "The sound file to loop (default: the built-in loop)")
        ->check(RefuseEmpty);
    AddPlugInOptions(command, arguments.options, "Frames in a block");
    return {&command, [&arguments] {
                RefuseToSaveOverSound(arguments);
                if (arguments.inPath.empty()) {
                    DemoLoop loop;
                    Play(loop, arguments.options);
                } else {
                    SoundFileReader file(arguments.inPath);
                    Play(file, arguments.options);
                }
            }};
}

Command AddDemo(CLI::App& app, Arguments& arguments) {
    CLI::App& command = *app.add_subcommand("demo", "Render the built-in loop");
    command.add_option("OUT", arguments.outPath, "The file to write")->required()->check(RefuseEmpty);
    return {&command, [&arguments] {
                DemoLoop loop;
                Render(loop, arguments.outPath, {});
                std::cout << "Rendered the built-in loop to " << arguments.outPath << '\n';
            }};
}

std::string CommandNames(const CLI::App& app) {
    std::string names;
    const std::vector<const CLI::App*> commands = app.get_subcommands({});
    for (size_t i = 0; i < commands.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i]->get_name();
    }
    return names;
}

/// What the parser took for extras: unknown commands, options and arguments.
void RefuseExtras(const CLI::App& app) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::vector<std::string> extras = app.remaining();
    for (const CLI::App* command : chosen) {
        const std::vector<std::string> own = command->remaining();
        extras.insert(extras.begin(), own.begin(), own.end());
    }
    if (!extras.empty() && extras.front().starts_with('-')) {
        throw UsageFailure(chosen.empty() ? "there is no option " + extras.front()
                                          : chosen.front()->get_name() + " has no option " + extras.front());
    }
    if (!extras.empty()) {
        throw UsageFailure(chosen.empty()
                               ? extras.front() + " is no command; name one of " + CommandNames(app)
                               : chosen.front()->get_name() + " takes no argument " + extras.front());
    }
    if (chosen.empty()) {
        throw UsageFailure("name a command: " + CommandNames(app));
    }
}

/// The parser's own words, which name its types and counts, in ours.
std::string Explain(const CLI::ParseError& error, const CLI::App& app, const std::string& lastArgument) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (chosen.empty()) {
        return error.what();
    }
    const CLI::App& command = *chosen.front();
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        std::string needed;
        for (const CLI::Option* option : command.get_options()) {
            if (option->get_positional() && option->get_required()) {
                needed += (needed.empty() ? "" : " and ") + option->get_name();
            }
        }
        return command.get_name() + " needs " + needed;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        for (const CLI::Option* option : command.get_options()) {
            if (option->count() > 1) {
                return option->get_name() + " may be given only once";
            }
        }
        return lastArgument + " needs a value";
    }
    return error.what();
}

int Run(int argc, char** argv) {
    Arguments arguments;
    CLI::App app("A small host for the Tarvelline3 plug-in", "tarvel-host");
    app.require_subcommand(0, 1);
    app.allow_extras();  // so that we word them; commands inherit it
    std::vector<Command> commands = {
        {app.add_subcommand("list", "Show the effect types and the settings"), List},
        AddRender(app, arguments),
        AddPlay(app, arguments),
        AddDemo(app, arguments)};
    try {
        app.parse(argc, argv);
        RefuseExtras(app);
    } catch (const CLI::Success& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        Tell(Explain(error, app, argv[argc - 1]) + " (see --help)");
        return kUsageError;
    } catch (const UsageFailure& error) {
        Tell(std::string(error.what()) + " (see --help)");
        return kUsageError;
    }
    for (const Command& command : commands) {
        if (command.parser->parsed()) {
            command.run();
        }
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
