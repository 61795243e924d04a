/*
 * Keeps one process-wide word in an atomic; relaxed order makes each access whole but orders no
 * other memory around it.
 */
#include "surfaces/processor_features.h"

#include <atomic>

namespace {

// 0 until the first attach.
std::atomic<std::uint32_t> g_featureWord{0};

}  // namespace

namespace qvx::lib {

std::uint32_t ProcessorFeatureWord() { return g_featureWord.load(std::memory_order_relaxed); }

void SetProcessorFeatureWord(std::uint32_t word) { g_featureWord.store(word, std::memory_order_relaxed); }

}  // namespace qvx::lib
