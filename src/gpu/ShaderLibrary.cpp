// Function lookup in a library, and the checks of a pipeline's two functions.
#include "gpu/ShaderLibrary.h"

namespace ximo::gpu {

// The function object shares ownership of the parsed library because it also keeps a reference to
// one element of it, so it stays valid after this SourceLibrary is gone. An unknown name throws
// inside function().
std::shared_ptr<Function> SourceLibrary::makeFunction(const std::string& name) {
  return std::make_shared<SourceFunction>(source_, source_->function(name));
}

const SourceFunction& pipelineFunction(const std::shared_ptr<Function>& function, ShaderStage stage,
                                       const std::string& pipelineLabel) {
  // The cast gives null both for an empty pointer and for another class of function, so one check
  // covers both.
  const auto* source = dynamic_cast<const SourceFunction*>(function.get());
  const std::string role(stageName(stage));
  if (!source) throw Error("pipeline \"" + pipelineLabel + "\" has no " + role + " function");
  if (source->source().stage != stage) {
    throw Error("pipeline \"" + pipelineLabel + "\": \"" + source->name() + "\" is not a " + role +
                " function");
  }
  return *source;
}

}  // namespace ximo::gpu
