# The tools that make and measure the frame pictures.
add_subdirectory(framepose)
add_subdirectory(frameencode)
add_subdirectory(framemeasure)
