// How the native SDK reports a request's outcome back into the game: one AdState code.
package com.veltis.Interface;

public interface NativeCallback {
    void onResult(int adState);
}
