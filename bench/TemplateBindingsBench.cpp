// Building an object tree whose event list holds many bindings: 2,000 bindings on the root to its
// last child, with 20,000 children, beside the same tree with the bindings on the root itself (no
// path to follow). The two lines differ by what finding the bound object by its path costs; a
// downloaded content bundle may hold such a tree.
#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

Json Tree(const std::string& target)
{
    Json children = Json::array();
    for (int i = 0; i < 20000; ++i)
        children.push_back(Json{{"name", "Child" + std::to_string(i)}});
    Json calls = Json::array();
    for (int i = 0; i < 2000; ++i)
        calls.push_back(Json{{"target", target}, {"operation", "SetActive"}, {"argument", true}});
    return Json::array({Json{{"name", "Root"},
                             {"children", children},
                             {"components", Json::array({Json{{"type", "Button"}, {"onClick", calls}}})}}});
}

void Build(benchmark::State& state, const std::string& target)
{
    Engine engine;
    const Json tree = Tree(target);
    const AssetResolver none = [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        return MakeError("no asset '" + path + "'");
    };
    for (auto _ : state) {
        auto built = BuildObjects(tree, "bench", none);
        if (!built)
            state.SkipWithError(built.error().message.c_str());
        benchmark::DoNotOptimize(built);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_BindingsToTheRoot(benchmark::State& state) { Build(state, "Root"); }
void BM_BindingsToTheLastOf20000Children(benchmark::State& state) { Build(state, "Root/Child19999"); }

BENCHMARK(BM_BindingsToTheRoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindingsToTheLastOf20000Children)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
