# The JDK: jni.h for the Java bridge, and javac for our own classes in java/. The JDK is found
# through JAVA_HOME, else through the javac on the PATH (the system's default JDK). The JVM
# itself is loaded at run time, so the game starts without one.
if(DEFINED ENV{JAVA_HOME} AND EXISTS "$ENV{JAVA_HOME}/include/jni.h")
  set(RIDGELINE_JDK "$ENV{JAVA_HOME}")
else()
  find_program(RIDGELINE_JAVAC_ON_PATH javac REQUIRED)
  file(REAL_PATH "${RIDGELINE_JAVAC_ON_PATH}" javac_real)
  get_filename_component(javac_bin "${javac_real}" DIRECTORY)
  get_filename_component(RIDGELINE_JDK "${javac_bin}" DIRECTORY)
endif()
find_path(JNI_HEADER_DIR jni.h PATHS "${RIDGELINE_JDK}/include" NO_DEFAULT_PATH REQUIRED)
find_path(JNI_MD_HEADER_DIR jni_md.h PATHS "${RIDGELINE_JDK}/include/linux" NO_DEFAULT_PATH REQUIRED)
find_program(RIDGELINE_JAVAC javac PATHS "${RIDGELINE_JDK}/bin" NO_DEFAULT_PATH REQUIRED)

add_library(ridgeline_jni INTERFACE)
target_include_directories(ridgeline_jni SYSTEM INTERFACE ${JNI_HEADER_DIR} ${JNI_MD_HEADER_DIR})
target_link_libraries(ridgeline_jni INTERFACE ${CMAKE_DL_LIBS})

# Our Java side, compiled into build/java/classes (the class path the bridge starts the JVM with).
file(GLOB_RECURSE RIDGELINE_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/*.java)
set(RIDGELINE_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java/classes)
set(RIDGELINE_JAVA_STAMP ${CMAKE_BINARY_DIR}/java/classes.stamp)
add_custom_command(
  OUTPUT ${RIDGELINE_JAVA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RIDGELINE_JAVA_CLASSES}
  COMMAND ${RIDGELINE_JAVAC} --release 17 -Xlint:all -Werror -d ${RIDGELINE_JAVA_CLASSES} ${RIDGELINE_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${RIDGELINE_JAVA_STAMP}
  DEPENDS ${RIDGELINE_JAVA_SOURCES}
  COMMENT "Compiling the Java side"
  VERBATIM)
add_custom_target(ridgeline_java ALL DEPENDS ${RIDGELINE_JAVA_STAMP})
