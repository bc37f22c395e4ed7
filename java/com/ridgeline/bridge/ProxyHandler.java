// The Java half of a proxy object whose calls reach C++: every interface call but the three of
// Object goes to the native call() with the proxy's token. When the proxy becomes unreachable
// the token is released, so the C++ side lets go of its function.
package com.ridgeline.bridge;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

public final class ProxyHandler implements InvocationHandler {
    private static final Cleaner CLEANER = Cleaner.create();
    private final long token;

    private ProxyHandler(long token) { this.token = token; }

    public static Object make(Class<?> iface, long token) {
        Object proxy = Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, new ProxyHandler(token));
        CLEANER.register(proxy, new Release(token));
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        switch (method.getName()) {
            case "toString":
                if (args == null) return "NativeProxy#" + token;
                break;
            case "hashCode":
                if (args == null) return System.identityHashCode(proxy);
                break;
            case "equals":
                if (args != null && args.length == 1) return proxy == args[0];
                break;
            default:
                break;
        }
        call(token, method.getName(), args == null ? new Object[0] : args);
        Class<?> r = method.getReturnType();
        if (r == boolean.class) return false;
        if (r == int.class) return 0;
        if (r == long.class) return 0L;
        return null;
    }

    private static final class Release implements Runnable {
        private final long token;
        Release(long token) { this.token = token; }
        @Override
        public void run() { release(token); }
    }

    private static native void call(long token, String method, Object[] args);
    private static native void release(long token);
}
