// Shared by the front and the back end.
// TankError, the error that carries a start-up failure's Chinese message to whoever shows it, and
// every message the renderer raises, named in one place.
#pragma once

#include <exception>
#include <string>

namespace ximo {

class TankError : public std::exception {
 public:
  explicit TankError(std::string message) : message_(std::move(message)) {}
  // The message exactly as the user sees it.
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The start-up and preview messages of the renderer, the verify run and the launch.
namespace tankMessage {
inline constexpr const char* resourceDirectoryMissing = "无法打开应用资源目录。";
inline constexpr const char* commandQueueFailed = "无法创建 OpenGL 绘图队列。";
inline constexpr const char* swimmerModelIncomplete = "泳者模型不完整。";
inline constexpr const char* swimmerMotionUnreadable = "无法读取泳者动作。";
inline constexpr const char* strokeDataIncomplete = "划水动作数据不完整。";
inline constexpr const char* depthStateFailed = "无法创建深度缓冲状态。";
inline constexpr const char* fishMeshFailed = "无法创建鱼体网格。";
inline constexpr const char* previewImageFailed = "无法创建预览画面。";
inline constexpr const char* previewBufferFailed = "无法创建预览缓冲。";
inline constexpr const char* saveImageFailed = "无法保存鱼缸画面。";
inline constexpr const char* writePreviewFailed = "写入预览失败。";
// A snapshot's command buffer failed without a message of the backend.
inline constexpr const char* gpuWorkFailed = "GPU 命令执行失败";
// The verify run found no headless device.
inline constexpr const char* metalUnavailable = "OpenGL 不可用";
// The windowed launch found no GPU device.
inline constexpr const char* noGpu = "这台电脑需要支持 OpenGL 4.3 才能显示鱼缸。";
}  // namespace tankMessage

}  // namespace ximo
