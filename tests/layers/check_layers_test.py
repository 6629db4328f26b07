#!/usr/bin/env python3
"""The layer check refuses each planted crossing of the layers and passes the tree as it is.

Each case plants one crossing in a copy of the source tree (without its build folders), changing
files or making new ones, runs that copy's scripts/check-layers and expects it to fail naming the
crossing, then takes it out again. One copy is checked whole first and must pass; the includes
planted in it are then judged against that run's configuration, and only what a plant changes is
preprocessed again. The links are planted in a second copy and judged by the links alone.
A copy starts from the source folder's own preprocessing (build/layers/includes.json) when that
is there, as after scripts/check-layers, so its first run preprocesses only what differs.
Usage: check_layers_test.py <source folder>
"""
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path


def prepend(text):
    return lambda old: text + "\n" + old


def append(text):
    return lambda old: old + "\n" + text + "\n"


def create(text):
    return lambda old: text + "\n"


# (name, [(file to change or make, change)], a text the check's complaint must hold; None: the
# check passes)
CLEAN = ("the tree as it is", [], None)
# Planted in the code, never in a file CMake reads: judged against the configuration of the clean
# run (--as-configured).
INCLUDES = [
    # Includes, quoted or not, found the way the compiler finds them.
    ("a screen includes the app in angle brackets", [("src/screens/holdings/HoldingsView.cpp",
     prepend("#include <app/ScreenRegistry.h>"))], "<app/ScreenRegistry.h>: screens/holdings may not use app"),
    ("a screen includes the app by a relative path", [("src/screens/settings/SettingsView.cpp",
     prepend('#include "../../app/ScreenRegistry.h"'))], "screens/settings may not use app"),
    ("a screen includes another screen", [("src/screens/holdings/HoldingsView.cpp",
     prepend('#include "screens/funding_rate/FundingRateDataModel.h"'))],
     "screens/holdings may not use screens/funding_rate"),
    ("the kit includes a client header through the client's exported folder", [("src/kit/TechCard.cpp",
     prepend("#include <ApiError.h>"))], "<ApiError.h>: kit may not use client"),
    ("the base kit includes the analysis kit", [("src/kit/InfoBadge.cpp",
     prepend('#include "kit/analysis/AnalysisBadge.h"'))], "kit may not use kit/analysis"),
    ("the base kit includes the charts from its own folder", [("src/kit/TechCard.cpp",
     prepend('#include "charts/ChartSpec.h"'))], '"charts/ChartSpec.h": kit may not use kit/charts'),
    ("the charts include the analysis kit", [("src/kit/charts/ChartSpec.cpp",
     prepend('#include "kit/analysis/SurfaceCard.h"'))], "kit/charts may not use kit/analysis"),
    ("the analysis includes the client", [("src/analysis/SymbolFormat.cpp",
     prepend('#include "client/ApiError.h"'))], '"client/ApiError.h": analysis may not use client'),
    ("an include after a comment on the same line", [("src/kit/TechCard.cpp",
     prepend('/* x */ #include "app/ContentView.h"'))],
     'src/kit/TechCard.cpp:1 includes "app/ContentView.h": kit may not use app'),
    ("an include in a .tpp file a header includes", [
        ("src/kit/TechCard.h", append('#include "TechCardDetail.tpp"')),
        ("src/kit/TechCardDetail.tpp", create('#include "runtime/ScanModel.h"'))],
     'src/kit/TechCardDetail.tpp:1 includes "runtime/ScanModel.h": kit may not use runtime'),
    ("an include in a header without a suffix", [
        ("src/core/Format.cpp", prepend('#include "core/FormatTables"')),
        ("src/core/FormatTables", create('#include "client/ApiError.h"'))],
     'src/core/FormatTables:1 includes "client/ApiError.h": core may not use client'),
    ("an include in a header nothing includes", [("src/kit/charts/ChartDefaults",
     create('#include "kit/analysis/SurfaceCard.h"'))],
     'src/kit/charts/ChartDefaults:1 includes "kit/analysis/SurfaceCard.h": kit/charts may not use kit/analysis'),
    ("simdjson quoted outside the client", [("src/runtime/ModelTask.cpp",
     prepend('#include "simdjson.h"'))], '"simdjson.h": libcurl and simdjson belong'),
    ("libcurl in a client header", [("src/client/BinanceAPI.h",
     append("#include <curl/curl.h>"))], "<curl/curl.h>: libcurl and simdjson belong"),
    ("Qt Network in the kit", [("src/kit/TechCard.cpp",
     prepend("#include <QNetworkAccessManager>"))], "<QNetworkAccessManager>: only Qt Core, Gui, Widgets here"),
    ("Qt Widgets in the runtime", [("src/runtime/ModelTask.cpp",
     prepend("#include <QWidget>"))], "<QWidget>: only Qt Core here"),
    ("Qt in the core, by module path", [("src/core/Format.cpp",
     prepend("#include <QtCore/QString>"))], "<QtCore/QString>: no Qt here"),
    # Include lines the compiler skips, judged as written.
    ("an include under #if 0", [("src/kit/TechCard.cpp",
     prepend('#if 0\n#include "app/ContentView.h"\n#endif'))],
     'src/kit/TechCard.cpp:2 includes "app/ContentView.h": kit may not use app'),
    ("an include for another platform, in a header", [("src/runtime/ScanModel.h",
     prepend("#ifndef __linux__\n#include <QWidget>\n#endif"))],
     "src/runtime/ScanModel.h:2 includes <QWidget>: only Qt Core here"),
    ("an include for another compiler than the check's", [("src/analysis/SymbolFormat.h",
     prepend('#ifndef __clang__\n#include "kit/TechCard.h"\n#endif'))],
     'src/analysis/SymbolFormat.h:2 includes "kit/TechCard.h": analysis may not use kit'),
    ("an include under an option's #ifdef, through the client's exported folder", [("src/kit/InfoBadge.h",
     prepend("#ifdef VANTOREL_WITH_CLIENT\n#include <ApiError.h>\n#endif"))],
     "src/kit/InfoBadge.h:2 includes <ApiError.h>: kit may not use client"),
    ("an include in a header nothing includes, under #else", [("src/kit/charts/ChartDefaults",
     create('#if 1\n#else\n#include "kit/analysis/SurfaceCard.h"\n#endif'))],
     'src/kit/charts/ChartDefaults:3 includes "kit/analysis/SurfaceCard.h": kit/charts may not use kit/analysis'),
    ("files the build generates", [
        ("src/kit/TechCard.cpp", append('#include "ui_TechCard.h"\n#include "TechCard.moc"')),
        ("src/kit/InfoBadge.cpp", append('#include "moc_InfoBadge.cpp"'))], None),
    ("includes in comments and raw strings", [("src/kit/TechCard.cpp", append(
        '// #include "app/ContentView.h"\n/*\n#include "app/ContentView.h"\n*/\n'
        'static const char *kSample = R"(\n#include "app/ContentView.h"\n)";'))], None),
]
# Planted in the build: judged by the links alone (--links-only), since a change of flags would
# have most of the tree preprocessed again.
LINKS = [
    ("the kit links a screen", [("src/screens/CMakeLists.txt",
     append("target_link_libraries(vantorel_kit PUBLIC vantorel_screen_holdings)"))],
     "vantorel_kit links vantorel_screen_holdings: kit may not use screens/holdings"),
    ("the kit links Qt Network", [("src/kit/CMakeLists.txt",
     append("find_package(Qt6 REQUIRED COMPONENTS Network)\n"
            "target_link_libraries(vantorel_kit PUBLIC Qt6::Network)"))],
     "vantorel_kit links Qt6::Network: only Qt Core, Gui, Widgets here"),
    ("the runtime links Qt Gui named by a variable", [("src/runtime/CMakeLists.txt",
     append("set(more_qt Qt6::Gui)\ntarget_link_libraries(vantorel_runtime PRIVATE ${more_qt})"))],
     "vantorel_runtime links Qt6::Gui: only Qt Core here"),
    ("the core links Qt Core by its plain name", [("src/core/CMakeLists.txt",
     append("target_link_libraries(vantorel_core PRIVATE Qt6Core)"))], "vantorel_core links Qt6Core: no Qt here"),
    ("the analysis links Qt Core by its file", [("src/analysis/CMakeLists.txt",
     append("target_link_libraries(vantorel_analysis PRIVATE /usr/lib/x86_64-linux-gnu/libQt6Core.so)"))],
     "vantorel_analysis links /usr/lib/x86_64-linux-gnu/libQt6Core.so: no Qt here"),
    ("the runtime links Qt Gui by a linker flag", [("src/runtime/CMakeLists.txt",
     append("target_link_libraries(vantorel_runtime PRIVATE -lQt6Gui)"))],
     "vantorel_runtime links -lQt6Gui: only Qt Core here"),
    ("the runtime links the kit through an imported library", [("src/app/CMakeLists.txt",
     append("add_library(glue INTERFACE IMPORTED)\n"
            "target_link_libraries(glue INTERFACE vantorel_kit)\n"
            "target_link_libraries(vantorel_runtime PUBLIC glue)"))],
     "vantorel_runtime links vantorel_kit (through glue): runtime may not use kit"),
    ("the analysis links libcurl", [("src/analysis/CMakeLists.txt",
     append("target_link_libraries(vantorel_analysis PRIVATE CURL::libcurl)"))],
     "vantorel_analysis links CURL::libcurl: libcurl and simdjson belong to the client alone"),
    ("the kit links the test support", [("tools/CMakeLists.txt",
     append("target_link_libraries(vantorel_kit PRIVATE vantorel_local_exchange)"))],
     "vantorel_kit links vantorel_local_exchange, defined in tests/support, which is no layer of src/"),
    ("the kit links a library of no layer", [("tools/CMakeLists.txt",
     append("add_library(vantorel_extras INTERFACE)\ntarget_link_libraries(vantorel_kit PUBLIC vantorel_extras)"))],
     "vantorel_kit links vantorel_extras, defined in tools, which is no layer of src/"),
    ("a library of no layer in the tools links the app", [("tools/CMakeLists.txt",
     append("add_library(vantorel_extras STATIC screenshot/ChartSamples.cpp)\n"
            "target_link_libraries(vantorel_extras PRIVATE vantorel_app)"))],
     "vantorel_extras, a library defined in tools, has no layer"),
    ("a library of no layer at the top links the app", [("CMakeLists.txt",
     append("add_library(vantorel_extras INTERFACE)\ntarget_link_libraries(vantorel_extras INTERFACE vantorel_app)"))],
     "vantorel_extras, a library defined in the top folder, has no layer"),
    ("the kit links a project name no library has here", [("src/kit/CMakeLists.txt",
     append("target_link_libraries(vantorel_kit PRIVATE vantorel_fuzz_support)"))],
     "vantorel_kit links vantorel_fuzz_support, which is no library the project defines"),
]


def copy_tree(source, tree):
    shutil.copytree(source, tree, symlinks=True,
                    ignore=lambda folder, names: [n for n in names if Path(folder) == source and
                                                  (n.startswith("build") or n in (".git", ".cache"))])


def check(tree, options):
    run = subprocess.run([str(tree / "scripts" / "check-layers")] + options, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    return run.returncode, run.stdout


def run_cases(source, cases, tree):
    """Runs the cases, [(case, the check's options)], one after another on one copy of the tree,
    each planted and then taken out again."""
    copy_tree(source, tree)
    cache = Path("build") / "layers" / "includes.json"
    if (source / cache).exists():
        (tree / cache).parent.mkdir(parents=True)
        shutil.copy2(source / cache, tree / cache)
    results = []
    for (name, edits, complaint), options in cases:
        originals = []
        for file, change in edits:
            original = (tree / file).read_text() if (tree / file).exists() else None
            originals.append((file, original))
            (tree / file).write_text(change(original or ""))
        try:
            status, output = check(tree, options)
        finally:
            for file, original in reversed(originals):
                if original is None:
                    (tree / file).unlink()
                else:
                    (tree / file).write_text(original)
        ok = status == 0 if complaint is None else status != 0 and complaint in output
        results.append((name, complaint, ok, output))
    return results


def main():
    source = Path(sys.argv[1]).resolve()
    # The code's copy checks the tree as it is first; the links' copy configures once per case
    # beside it, about as long.
    shares = [[(CLEAN, [])] + [(case, ["--as-configured"]) for case in INCLUDES],
              [(case, ["--links-only"]) for case in LINKS]]
    with tempfile.TemporaryDirectory(prefix="layer-check-") as temporary, ThreadPoolExecutor(len(shares)) as pool:
        trees = [Path(temporary) / str(index) for index in range(len(shares))]
        results = [result for share in pool.map(lambda pair: run_cases(source, *pair), zip(shares, trees))
                   for result in share]
    wrong = 0
    for name, complaint, ok, output in results:
        print(("ok       " if ok else "WRONG    ") + name)
        if not ok:
            wrong += 1
            expected = "pass" if complaint is None else "fail with: " + complaint
            print("  expected the check to " + expected + "; it said:\n    " +
                  "\n    ".join(output.splitlines()))
    print(f"{len(results) - wrong} of {len(results)} runs as expected")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
