// The bridge to Java classes: one JVM per process, loaded from the JDK at run time and created on
// first use, with our own classes on its class path. Any thread may call into Java; threads the
// JVM does not know are attached on their first call and detached when they end.
//
//   auto* vm = platform::JavaVm::start({}, problem);
//   auto bridge = vm->findClass("com.veltis.mini_game.JSBridge", problem);
//   int channel = bridge->callStaticInt("jumpLeisureSubject", "()I", {}, problem).value_or(0);
//
// A Java exception thrown by a call is cleared and reported in `problem`; it never stays pending.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class JavaObject;

// One argument of a call: an int, a boolean, a text (passed as java.lang.String) or an object.
struct JavaArg {
    std::variant<int, bool, std::string, const JavaObject*> value;
    JavaArg(int v) : value(v) {}
    JavaArg(bool v) : value(v) {}
    JavaArg(std::string v) : value(std::move(v)) {}
    JavaArg(const char* v) : value(std::string(v)) {}
    JavaArg(const JavaObject& v) : value(&v) {}
};

// A global reference to a Java object (or class); move-only, released on destruction from
// whichever thread holds it last.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(void* globalRef) : ref_(globalRef) {}
    ~JavaObject();
    JavaObject(JavaObject&& o) noexcept : ref_(o.ref_) { o.ref_ = nullptr; }
    JavaObject& operator=(JavaObject&& o) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    explicit operator bool() const { return ref_ != nullptr; }
    void* ref() const { return ref_; }

    // Calls an instance method that returns nothing; false (and why) when it cannot.
    bool callVoid(std::string_view method, std::string_view signature, const std::vector<JavaArg>& args,
                  std::string& problem) const;

private:
    void* ref_ = nullptr;  // jobject
};

class JavaClass {
public:
    explicit JavaClass(JavaObject cls) : cls_(std::move(cls)) {}
    const JavaObject& object() const { return cls_; }

    // Static calls by name and JNI signature ("(Lcom/veltis/Interface/NativeCallback;)V", "()I").
    bool callStaticVoid(std::string_view method, std::string_view signature, const std::vector<JavaArg>& args,
                        std::string& problem) const;
    std::optional<int> callStaticInt(std::string_view method, std::string_view signature,
                                     const std::vector<JavaArg>& args, std::string& problem) const;
    std::optional<std::string> callStaticString(std::string_view method, std::string_view signature,
                                                const std::vector<JavaArg>& args, std::string& problem) const;

private:
    JavaObject cls_;
};

// A call that reached a proxy: the interface method's name and its arguments, with the
// integers (java.lang.Integer, Long, Short, Byte) and booleans read as numbers; other kinds
// of argument read as empty.
struct ProxyCall {
    std::string method;
    std::vector<std::optional<std::int64_t>> args;
};
// Runs on the thread that called the proxy's method.
using ProxyFunction = std::function<void(const ProxyCall&)>;

struct JavaVmOptions {
    // Directories or jars; empty: our own classes (built into build/java/classes).
    std::vector<std::filesystem::path> classPath;
    // Further JVM options, such as "-Xcheck:jni" or "-Dridgeline.sdk.answer=1".
    std::vector<std::string> options;
};

class JavaVm {
public:
    // The process's JVM, made on the first call with these options (later calls return it and
    // ignore theirs); null with one sentence in `problem` when the JVM library cannot be found
    // or the JVM does not start. It is never destroyed: a process cannot make a second one.
    static JavaVm* start(const JavaVmOptions& options, std::string& problem);
    // The running JVM, or null before start().
    static JavaVm* running();

    // Where start() looks for the JVM library: $JAVA_HOME/lib/server/libjvm.so when JAVA_HOME
    // is set, else the JDK of the `java` on the PATH, else /usr/lib/jvm/default-java.
    static std::vector<std::filesystem::path> libraryCandidates();
    // Our own classes: beside the executable's folder, else where the build put them.
    static std::filesystem::path ownClasses();

    // A class by its Java name ("com.veltis.mini_game.JSBridge"); empty (and why) when missing.
    std::optional<JavaClass> findClass(std::string_view name, std::string& problem) const;

    // A java.lang.reflect.Proxy implementing the named interface; each call of one of its
    // methods runs `fn`. `fn` lives as long as the Java side can reach the proxy.
    JavaObject makeProxy(std::string_view interfaceName, ProxyFunction fn, std::string& problem) const;

    // Asks the JVM to collect garbage now (for tests of the release).
    void collectGarbage() const;

    struct Impl;

private:
    explicit JavaVm(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
