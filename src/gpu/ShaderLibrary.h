// The shader library and function objects every backend hands out: functions are their source
// text, compiled by the backend when a pipeline is made.
#pragma once

#include <memory>
#include <string>

#include "gpu/Gpu.h"
#include "gpu/ShaderSource.h"

namespace ximo::gpu {

class SourceFunction final : public Function {
 public:
  SourceFunction(std::shared_ptr<const ShaderLibrarySource> library,
                 const ShaderFunctionSource& source)
      : library_(std::move(library)), source_(source) {}
  const std::string& name() const override { return source_.name; }
  const ShaderLibrarySource& library() const { return *library_; }
  const ShaderFunctionSource& source() const { return source_; }

 private:
  std::shared_ptr<const ShaderLibrarySource> library_;  // owns `source_`
  const ShaderFunctionSource& source_;
};

class SourceLibrary final : public Library {
 public:
  explicit SourceLibrary(ShaderLibrarySource source)
      : source_(std::make_shared<const ShaderLibrarySource>(std::move(source))) {}
  // Throws Error("shader library has no function named …").
  std::shared_ptr<Function> makeFunction(const std::string& name) override;

 private:
  std::shared_ptr<const ShaderLibrarySource> source_;
};

// The descriptor's function for `stage`; throws Error naming the pipeline when it is missing, of
// another backend, or of the other stage.
const SourceFunction& pipelineFunction(const std::shared_ptr<Function>& function, ShaderStage stage,
                                       const std::string& pipelineLabel);

}  // namespace ximo::gpu
