// The headless device: an OpenGL 4.3+ core context without surfaces or config on an EGL display
// of Mesa's surfaceless platform, else of the EGL device platform. Every entry point is looked up
// or checked in the extension strings first, so a missing vendor library or driver gives no
// device rather than a crash.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "gpu/gl/GlBackend.h"
#include "gpu/gl/GlDevice.h"

namespace ximo::gpu::gl {

namespace {

bool hasExtension(const char* extensions, std::string_view name) {
  if (!extensions) return false;
  const std::string_view all(extensions);
  for (std::size_t at = all.find(name); at != std::string_view::npos; at = all.find(name, at + 1)) {
    const bool starts = at == 0 || all[at - 1] == ' ';
    const bool ends = at + name.size() == all.size() || all[at + name.size()] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// eglGetPlatformDisplay of EGL 1.5, or its EXT form.
class PlatformDisplays {
 public:
  explicit PlatformDisplays(const char* clientExtensions) {
    core_ =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(eglGetProcAddress("eglGetPlatformDisplay"));
    if (hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
      ext_ = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
          eglGetProcAddress("eglGetPlatformDisplayEXT"));
    }
  }
  bool available() const { return core_ || ext_; }
  EGLDisplay get(EGLenum platform, void* native) const {
    if (core_) return core_(platform, native, nullptr);
    if (ext_) return ext_(platform, native, nullptr);
    return EGL_NO_DISPLAY;
  }

 private:
  PFNEGLGETPLATFORMDISPLAYPROC core_ = nullptr;
  PFNEGLGETPLATFORMDISPLAYEXTPROC ext_ = nullptr;
};

// The device's own context, made current whenever the device is used.
//
// The display is never terminated: EGL hands every caller on the same platform the same display,
// and terminating it would destroy the contexts of other devices in the process.
class EglContext final : public Context {
 public:
  EglContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
  ~EglContext() override {
    makeCurrent();
    destroyObjects();
    if (eglGetCurrentContext() == context_) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display_, context_);
  }
  bool start() { return initialize(); }
  void makeCurrent() override {
    if (eglGetCurrentContext() != context_) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
  }
  const void* currentKey() const override { return eglGetCurrentContext(); }

 private:
  EGLDisplay display_;
  EGLContext context_;
};

std::shared_ptr<Device> deviceOn(EGLDisplay display, const DeviceOptions& options) {
  if (display == EGL_NO_DISPLAY) return nullptr;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return nullptr;
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  const bool createContext =
      (major == 1 && minor >= 5) || major > 1 || hasExtension(extensions, "EGL_KHR_create_context");
  const bool configless = hasExtension(extensions, "EGL_KHR_no_config_context") ||
                          hasExtension(extensions, "EGL_MESA_configless_context");
  if (!createContext || !configless || !hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;

  std::vector<EGLint> attributes{
      EGL_CONTEXT_MAJOR_VERSION_KHR,       4,
      EGL_CONTEXT_MINOR_VERSION_KHR,       3,
      EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT_KHR};
  if (options.debug) {
    attributes.insert(attributes.end(), {EGL_CONTEXT_FLAGS_KHR, EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR});
  }
  attributes.push_back(EGL_NONE);
  const EGLContext context =
      eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes.data());
  if (context == EGL_NO_CONTEXT) return nullptr;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return nullptr;
  }
  auto owned = std::make_shared<EglContext>(display, context);
  if (!owned->start()) return nullptr;
  return makeGlDevice(std::move(owned));
}

// Displays of the EGL device platform, one per device.
std::vector<EGLDisplay> deviceDisplays(const char* clientExtensions,
                                       const PlatformDisplays& displays) {
  if (!hasExtension(clientExtensions, "EGL_EXT_platform_device") ||
      !(hasExtension(clientExtensions, "EGL_EXT_device_enumeration") ||
        hasExtension(clientExtensions, "EGL_EXT_device_base"))) {
    return {};
  }
  const auto queryDevices =
      reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (!queryDevices) return {};
  EGLDeviceEXT devices[8];
  EGLint count = 0;
  if (!queryDevices(8, devices, &count)) return {};
  std::vector<EGLDisplay> result;
  for (EGLint i = 0; i < count; ++i) {
    result.push_back(displays.get(EGL_PLATFORM_DEVICE_EXT, devices[i]));
  }
  return result;
}

}  // namespace

std::shared_ptr<Device> systemDefaultDevice(const DeviceOptions& options) {
  // Mesa's EGL reports a missing driver on standard error; looking for a device prints nothing
  // (a user's own EGL_LOG_LEVEL still wins).
  setenv("EGL_LOG_LEVEL", "fatal", 0);
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExtensions) return nullptr;
  const PlatformDisplays displays(clientExtensions);
  if (!displays.available()) return nullptr;

  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    if (auto device =
            deviceOn(displays.get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY), options)) {
      return device;
    }
  }
  for (EGLDisplay display : deviceDisplays(clientExtensions, displays)) {
    if (auto device = deviceOn(display, options)) return device;
  }
  return nullptr;
}

}  // namespace ximo::gpu::gl
