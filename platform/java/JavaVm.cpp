// The JVM, its threads, calls and proxies, on JNI. The JVM library is opened with dlopen, so the
// game runs (and reports) without a JDK; everything here is process-wide because the JVM is.
#include "platform/java/JavaVm.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>

namespace platform {

// Loads and starts the JVM once, then carries calls both ways across JNI. Calls into Java get the
// current thread's environment from threadEnv, open a LocalFrame, look the method up, convert the
// arguments and turn a pending exception into text. Calls from Java arrive at proxyCall with a
// token, which proxyTable maps to the C++ function. start() must succeed before anything else can
// work: until then theImpl is null and threadEnv gives no environment. The start mutex guards
// creation, and the table has its own mutex.
struct JavaVm::Impl {
    JavaVM* vm = nullptr;
    jclass proxyHandler = nullptr;  // global refs, for the life of the process
    // A method ID is valid only while its class stays loaded, which the global reference to the
    // class ensures.
    jmethodID makeProxy = nullptr;
    jclass number = nullptr;
    jmethodID longValue = nullptr;
    jclass boolean = nullptr;
    jmethodID booleanValue = nullptr;
    jclass system = nullptr;
    jmethodID gc = nullptr;
};

namespace {

std::mutex startMutex;
JavaVm* theVm = nullptr;           // set once, never destroyed
// Set during start() before theVm is, and cleared again when binding our classes fails; threadEnv
// takes null to mean that there is no usable JVM.
JavaVm::Impl* theImpl = nullptr;   // the same JVM's handles, for the native methods

// Proxy functions by token. Never destroyed: JVM threads may still call in while the process ends.
struct ProxyTable {
    // Guards both the map and the counter.
    std::mutex mutex;
    // Shared ownership lets a call in progress keep its function alive while the entry is erased.
    std::unordered_map<jlong, std::shared_ptr<ProxyFunction>> functions;
    // Tokens only count up, so a late call with an old token cannot reach a newer function.
    jlong next = 1;
};
ProxyTable& proxyTable() {
    static auto* table = new ProxyTable;
    return *table;
}

// Threads the JVM did not start are attached on their first call and detached when they end.
struct ThreadAttachment {
    bool attached = false;
    ~ThreadAttachment() {
        // Only threads attached by threadEnv have the flag set; the thread that created the JVM
        // and Java's own threads are left alone.
        if (attached && theImpl) theImpl->vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment threadAttachment;

JNIEnv* threadEnv() {
    if (!theImpl) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = theImpl->vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_10, const_cast<char*>("ridgeline-native"), nullptr};
    // A daemon thread is not one that the JVM waits for when it shuts down.
    if (theImpl->vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    threadAttachment.attached = true;
    return env;
}

// Local references made inside one operation go when it ends (attached threads never return to
// Java, so nothing else would free them).
class LocalFrame {
public:
    // The 32 is the capacity asked for. If the push fails there is no frame of ours, so the
    // destructor must not pop one.
    explicit LocalFrame(JNIEnv* env) : env_(env), ok_(env && env->PushLocalFrame(32) == 0) {}
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

// Clears a pending exception; true (with its text in `problem`) when there was one.
bool takeException(JNIEnv* env, std::string_view what, std::string& problem) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Few JNI functions may be called while an exception is pending, so it is cleared before the
    // object is asked for its text.
    env->ExceptionClear();
    std::string text = "unknown exception";
    if (jclass cls = env->GetObjectClass(thrown)) {
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && s) {
                const char* chars = env->GetStringUTFChars(s, nullptr);
                if (chars) {
                    text = chars;
                    env->ReleaseStringUTFChars(s, chars);
                }
            }
        }
        // toString may itself throw; that second exception is dropped and the text stays "unknown
        // exception".
        env->ExceptionClear();
    }
    problem = std::string(what) + ": " + text;
    return true;
}

std::string slashed(std::string_view name) {
    std::string s(name);
    // FindClass wants slashes: "java.lang.Number" becomes "java/lang/Number".
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}

bool noJvm(std::string& problem) {
    // The false result lets a bool method report and return in one statement.
    problem = "no JVM is running";
    return false;
}

std::string stringOf(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The static method's arguments as JNI values; strings become local references of the frame.
std::vector<jvalue> argValues(JNIEnv* env, const std::vector<JavaArg>& args) {
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& v = args[i].value;
        // A jvalue is a union without a type tag, so the kinds given must match the method's
        // signature. An object argument is only borrowed: its JavaObject has to outlive the call.
        if (const int* n = std::get_if<int>(&v)) values[i].i = *n;
        else if (const bool* b = std::get_if<bool>(&v)) values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        else if (const std::string* s = std::get_if<std::string>(&v)) values[i].l = env->NewStringUTF(s->c_str());
        else values[i].l = static_cast<jobject>((*std::get_if<const JavaObject*>(&v))->ref());
    }
    return values;
}

// ProxyHandler.call: runs the token's function on the calling thread.
void JNICALL proxyCall(JNIEnv* env, jclass, jlong token, jstring method, jobjectArray args) {
    std::shared_ptr<ProxyFunction> fn;
    {
        ProxyTable& table = proxyTable();
        // The lock covers the lookup alone. The function runs without it, so it may itself make a
        // proxy, which locks the same non-recursive mutex.
        std::lock_guard lock(table.mutex);
        const auto it = table.functions.find(token);
        if (it != table.functions.end()) fn = it->second;
    }
    // An unknown token or an empty function makes the call do nothing.
    if (!fn || !*fn) return;
    ProxyCall call;
    call.method = stringOf(env, method);
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        jobject a = env->GetObjectArrayElement(args, i);
        std::optional<std::int64_t> value;
        if (a && env->IsInstanceOf(a, theImpl->number)) value = env->CallLongMethod(a, theImpl->longValue);
        else if (a && env->IsInstanceOf(a, theImpl->boolean))
            value = env->CallBooleanMethod(a, theImpl->booleanValue) ? 1 : 0;
        // Dropped one by one, so a long argument list does not pile up local references.
        env->DeleteLocalRef(a);
        // Pushed even when empty, so that args[i] remains the Java method's argument i.
        call.args.push_back(value);
    }
    // A C++ exception must not unwind through the JVM's frames. It is left pending as a Java one,
    // which is raised once this function returns.
    try {
        (*fn)(call);
    } catch (const std::exception& e) {
        env->ThrowNew(env->FindClass("java/lang/RuntimeException"), e.what());
    } catch (...) {
        env->ThrowNew(env->FindClass("java/lang/RuntimeException"), "native proxy function failed");
    }
}

// ProxyHandler.release: the proxy is gone; so is its function (outside the lock).
void JNICALL proxyRelease(JNIEnv*, jclass, jlong token) {
    // Declared before the lock and so destroyed after it: what the function captured may run
    // destructors that come back to this table.
    std::shared_ptr<ProxyFunction> fn;
    ProxyTable& table = proxyTable();
    std::lock_guard lock(table.mutex);
    const auto it = table.functions.find(token);
    if (it == table.functions.end()) return;
    fn = std::move(it->second);
    table.functions.erase(it);
}

std::string joinPaths(const std::vector<std::filesystem::path>& paths) {
    std::string out;
    for (const auto& p : paths) {
        if (!out.empty()) out += ':';
        out += p.string();
    }
    return out;
}

// Our class that turns proxy calls into native ones, and the handles the native side reads.
bool bindOwnClasses(JNIEnv* env, JavaVm::Impl& impl, const std::string& classPath, std::string& problem) {
    LocalFrame frame(env);
    jclass handler = env->FindClass("com/ridgeline/bridge/ProxyHandler");
    if (!handler) {
        env->ExceptionClear();
        problem = "the JVM started, but our Java classes are not on its class path (" + classPath +
                  "); build the project first";
        return false;
    }
    // The signatures must match the C++ parameters after env and class: J is the jlong token, then
    // come a String and an Object array, and V means no result.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("call"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
         reinterpret_cast<void*>(&proxyCall)},
        {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&proxyRelease)},
    };
    if (env->RegisterNatives(handler, natives, 2) != 0) return !takeException(env, "RegisterNatives", problem);
    // FindClass gives local references that end with the frame, so the classes kept in impl are
    // made global.
    impl.proxyHandler = static_cast<jclass>(env->NewGlobalRef(handler));
    impl.makeProxy = env->GetStaticMethodID(handler, "make", "(Ljava/lang/Class;J)Ljava/lang/Object;");
    jclass number = env->FindClass("java/lang/Number");
    jclass boolean = env->FindClass("java/lang/Boolean");
    jclass system = env->FindClass("java/lang/System");
    if (takeException(env, "looking up the JVM's own classes", problem)) return false;
    impl.number = static_cast<jclass>(env->NewGlobalRef(number));
    impl.longValue = env->GetMethodID(number, "longValue", "()J");
    // java.lang.Boolean is not a Number, so it needs its own class and method.
    impl.boolean = static_cast<jclass>(env->NewGlobalRef(boolean));
    impl.booleanValue = env->GetMethodID(boolean, "booleanValue", "()Z");
    impl.system = static_cast<jclass>(env->NewGlobalRef(system));
    impl.gc = env->GetStaticMethodID(system, "gc", "()V");
    return !takeException(env, "looking up the JVM's own methods", problem);
}

}  // namespace

// --- JavaObject ---

JavaObject::~JavaObject() {
    if (!ref_) return;
    // The last holder may be on a thread the JVM does not know; threadEnv attaches it so the
    // reference can be freed.
    if (JNIEnv* env = threadEnv()) env->DeleteGlobalRef(static_cast<jobject>(ref_));
}

JavaObject& JavaObject::operator=(JavaObject&& o) noexcept {
    if (this != &o) {
        // Takes over the old reference and frees it at the end of this block. Without the self
        // check, assigning an object to itself would lose its reference.
        JavaObject old(ref_);
        ref_ = o.ref_;
        o.ref_ = nullptr;
    }
    return *this;
}

bool JavaObject::callVoid(std::string_view method, std::string_view signature, const std::vector<JavaArg>& args,
                          std::string& problem) const {
    JNIEnv* env = threadEnv();
    if (!env) return noJvm(problem);
    LocalFrame frame(env);
    const auto self = static_cast<jobject>(ref_);
    // The object must not be empty, as GetObjectClass accepts no null.
    jclass cls = env->GetObjectClass(self);
    // A string_view need not end in a null character, which JNI's names require, hence the copies.
    jmethodID id = env->GetMethodID(cls, std::string(method).c_str(), std::string(signature).c_str());
    if (!id) return !takeException(env, method, problem);
    const auto values = argValues(env, args);
    env->CallVoidMethodA(self, id, values.data());
    return !takeException(env, method, problem);
}

// --- JavaClass ---

namespace {

// Looks up the static method and runs `call(env, cls, id, values)` with the arguments; empty (and
// why) when the JVM, the method or the call fails.
template <class Call>
auto CallStatic(const JavaObject& clsRef, std::string_view method, std::string_view signature,
                const std::vector<JavaArg>& args, std::string& problem, Call call)
    -> std::optional<decltype(call(nullptr, nullptr, nullptr, nullptr))> {
    JNIEnv* env = threadEnv();
    if (!env) {
        noJvm(problem);
        return std::nullopt;
    }
    LocalFrame frame(env);
    const auto cls = static_cast<jclass>(clsRef.ref());
    jmethodID id = env->GetStaticMethodID(cls, std::string(method).c_str(), std::string(signature).c_str());
    if (!id) {
        takeException(env, method, problem);
        return std::nullopt;
    }
    const auto values = argValues(env, args);
    auto result = call(env, cls, id, values.data());
    // After a throw the result means nothing and is discarded. A good result has to be a plain
    // value, because local references end with the frame.
    if (takeException(env, method, problem)) return std::nullopt;
    return result;
}

}  // namespace

bool JavaClass::callStaticVoid(std::string_view method, std::string_view signature, const std::vector<JavaArg>& args,
                               std::string& problem) const {
    // There is no optional of void, so the lambda returns true to mark a completed call.
    return CallStatic(cls_, method, signature, args, problem,
                      [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
                          env->CallStaticVoidMethodA(cls, id, values);
                          return true;
                      })
        .has_value();
}

std::optional<int> JavaClass::callStaticInt(std::string_view method, std::string_view signature,
                                            const std::vector<JavaArg>& args, std::string& problem) const {
    return CallStatic(cls_, method, signature, args, problem,
                      [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) -> int {
                          return env->CallStaticIntMethodA(cls, id, values);
                      });
}

std::optional<std::string> JavaClass::callStaticString(std::string_view method, std::string_view signature,
                                                       const std::vector<JavaArg>& args,
                                                       std::string& problem) const {
    // A Java null comes back as empty text; an empty optional means that the call failed.
    return CallStatic(cls_, method, signature, args, problem,
                      [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
                          auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values));
                          // The text is read only when no exception is pending.
                          return env->ExceptionCheck() ? std::string() : stringOf(env, s);
                      });
}

// --- JavaVm ---

JavaVm::JavaVm(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

JavaVm* JavaVm::running() {
    // Waits for a start() in progress on another thread. The result stays null after a failed
    // start.
    std::lock_guard lock(startMutex);
    return theVm;
}

std::vector<std::filesystem::path> JavaVm::libraryCandidates() {
    const std::filesystem::path lib = std::filesystem::path("lib") / "server" / "libjvm.so";
    // A set JAVA_HOME is the sole candidate, so a wrong one leads to an error and not to some
    // other JDK.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) return {std::filesystem::path(home) / lib};
    std::vector<std::filesystem::path> out;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            if (dir.empty()) continue;
            std::error_code ec;
            // Resolves symbolic links: if /usr/bin/java leads to /opt/jdk/bin/java, going up two
            // levels gives /opt/jdk. A folder without java sets ec and the search goes on.
            const auto java = std::filesystem::canonical(std::filesystem::path(dir) / "java", ec);
            if (ec) continue;
            out.push_back(java.parent_path().parent_path() / lib);  // <jdk>/bin/java
            break;
        }
    }
    out.push_back(std::filesystem::path("/usr/lib/jvm/default-java") / lib);
    return out;
}

std::filesystem::path JavaVm::ownClasses() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "java" / "classes";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return RIDGELINE_JAVA_CLASSES;
}

JavaVm* JavaVm::start(const JavaVmOptions& options, std::string& problem) {
    // Held until the JVM is ready, so two threads that start at once share one JVM.
    std::lock_guard lock(startMutex);
    if (theVm) return theVm;

    std::filesystem::path library;
    std::string looked;
    for (const auto& candidate : libraryCandidates()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            library = candidate;
            break;
        }
        if (!looked.empty()) looked += ", ";
        looked += candidate.string();
    }
    if (library.empty()) {
        problem = "no JVM library found (looked for " + looked + "); install a JDK 17 or set JAVA_HOME to one";
        return nullptr;
    }
    // RTLD_NOW makes missing symbols fail here, not at a later call. The handle is never closed,
    // since the JVM stays for the life of the process.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = ::dlerror();
        problem = "cannot load the JVM library " + library.string() + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    using CreateFn = jint(JNICALL*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateFn>(::dlsym(handle, "JNI_CreateJavaVM"));
    if (!create) {
        problem = library.string() + " has no JNI_CreateJavaVM";
        return nullptr;
    }

    const std::string classPath =
        joinPaths(options.classPath.empty() ? std::vector<std::filesystem::path>{ownClasses()} : options.classPath);
    std::vector<std::string> texts = {"-Djava.class.path=" + classPath,
                                      "-Xrs",  // the game keeps its own signals (Ctrl-C, quit)
                                      "-Xmx128m", "-XX:+UseSerialGC"};
    // The caller's options come last, so a repeated one such as "-Xmx256m" overrides the default
    // before it.
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    // These pointers lead into texts, which must neither change nor go away until the JVM is
    // created.
    for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    // A JVM older than 10 does not know this version and refuses to start.
    args.version = JNI_VERSION_10;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // A misspelt option makes the start fail instead of being ignored.
    args.ignoreUnrecognized = JNI_FALSE;

    auto impl = std::make_unique<Impl>();
    JNIEnv* env = nullptr;
    // Creating the JVM also attaches the calling thread, so threadEnv finds it attached already.
    const jint made = create(&impl->vm, reinterpret_cast<void**>(&env), &args);
    if (made != JNI_OK) {
        problem = "the JVM of " + library.string() + " did not start (JNI code " + std::to_string(made) + ")";
        return nullptr;
    }
    // Set before the natives are registered, because proxyCall reads its class handles through it.
    theImpl = impl.get();
    if (!bindOwnClasses(env, *impl, classPath, problem)) {
        // The JVM stays (a process cannot make another), but nothing may use it.
        theImpl = nullptr;
        // Gives the Impl up without freeing it. theVm stays null, so a later start() tries to
        // create a JVM again and reports JNI's refusal.
        impl.release();
        return nullptr;
    }
    // Only the ownership moves; theImpl still points at the same Impl.
    theVm = new JavaVm(std::move(impl));
    return theVm;
}

std::optional<JavaClass> JavaVm::findClass(std::string_view name, std::string& problem) const {
    JNIEnv* env = threadEnv();
    if (!env) {
        noJvm(problem);
        return std::nullopt;
    }
    LocalFrame frame(env);
    jclass cls = env->FindClass(slashed(name).c_str());
    if (!cls) {
        takeException(env, "class " + std::string(name), problem);
        return std::nullopt;
    }
    // The global reference is made while the frame still holds the local one, and the JavaObject
    // then owns it.
    return JavaClass(JavaObject(env->NewGlobalRef(cls)));
}

JavaObject JavaVm::makeProxy(std::string_view interfaceName, ProxyFunction fn, std::string& problem) const {
    JNIEnv* env = threadEnv();
    if (!env) {
        noJvm(problem);
        return {};
    }
    LocalFrame frame(env);
    jclass iface = env->FindClass(slashed(interfaceName).c_str());
    if (!iface) {
        takeException(env, "interface " + std::string(interfaceName), problem);
        return {};
    }
    ProxyTable& table = proxyTable();
    jlong token = 0;
    {
        std::lock_guard lock(table.mutex);
        token = table.next++;
        // Registered before the proxy exists, so its first call finds the function. The lock ends
        // before the call into Java, where proxyCall and proxyRelease may need it.
        table.functions[token] = std::make_shared<ProxyFunction>(std::move(fn));
    }
    jobject proxy = env->CallStaticObjectMethod(impl_->proxyHandler, impl_->makeProxy, iface, token);
    if (takeException(env, "a proxy for " + std::string(interfaceName), problem) || !proxy) {
        std::shared_ptr<ProxyFunction> gone;
        std::lock_guard lock(table.mutex);
        // If the token was already released, the lookup adds an empty entry, which the erase
        // removes again. As in proxyRelease, the function goes after the lock.
        gone = std::move(table.functions[token]);
        table.functions.erase(token);
        return {};
    }
    return JavaObject(env->NewGlobalRef(proxy));
}

void JavaVm::collectGarbage() const {
    JNIEnv* env = threadEnv();
    if (!env) return;
    // System.gc is a request, so a proxy that is no longer reachable need not be gone when this
    // returns.
    env->CallStaticVoidMethod(impl_->system, impl_->gc);
    env->ExceptionClear();
}

}  // namespace platform
