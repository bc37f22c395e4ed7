// The native SDK's entry points as the game calls them. This desktop stand-in shows nothing: it
// records each call and answers every request that carries a callback from a thread of its own,
// after the delay and with the code that SdkSimulation holds.
package com.veltis.mini_game;

import com.ridgeline.sim.SdkSimulation;
import com.veltis.Interface.NativeCallback;

public final class JSBridge {
    private JSBridge() {}

    public static void showVideo(NativeCallback callback) { SdkSimulation.request("showVideo", callback); }
    public static void showBanner(NativeCallback callback) { SdkSimulation.request("showBanner", callback); }
    public static void showInter(NativeCallback callback) { SdkSimulation.request("showInter", callback); }
    public static void showInterVideo(NativeCallback callback) { SdkSimulation.request("showInterVideo", callback); }

    public static void hideBanner() { SdkSimulation.record("hideBanner"); }
    public static void hideInter() { SdkSimulation.record("hideInter"); }
    public static void showPrivacy() { SdkSimulation.record("showPrivacy"); }
    public static void clickBtnToAd() { SdkSimulation.record("clickBtnToAd"); }

    // Opens the page of more games, and answers the store channel the app was built for.
    public static int jumpLeisureSubject() {
        SdkSimulation.record("jumpLeisureSubject");
        return SdkSimulation.channel();
    }
}
