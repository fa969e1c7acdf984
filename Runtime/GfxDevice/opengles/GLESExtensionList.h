// The extension entry points of the ES 1.1 function table, looked up by name
// at run time (null when the GL lacks the extension): return type, name
// without the "gl" prefix, parameters. Included with OVANA_GLES_FUNCTION
// defined.
OVANA_GLES_FUNCTION(void, BindFramebufferOES, (GLenum target, GLuint framebuffer))
OVANA_GLES_FUNCTION(void, BindRenderbufferOES, (GLenum target, GLuint renderbuffer))
OVANA_GLES_FUNCTION(GLenum, CheckFramebufferStatusOES, (GLenum target))
OVANA_GLES_FUNCTION(void, DeleteFramebuffersOES, (GLsizei n, const GLuint* framebuffers))
OVANA_GLES_FUNCTION(void, DeleteRenderbuffersOES, (GLsizei n, const GLuint* renderbuffers))
OVANA_GLES_FUNCTION(void, FramebufferRenderbufferOES, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer))
OVANA_GLES_FUNCTION(void, FramebufferTexture2DOES, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))
OVANA_GLES_FUNCTION(void, GenFramebuffersOES, (GLsizei n, GLuint* framebuffers))
OVANA_GLES_FUNCTION(void, GenRenderbuffersOES, (GLsizei n, GLuint* renderbuffers))
OVANA_GLES_FUNCTION(void, RenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height))
OVANA_GLES_FUNCTION(void, BindVertexArrayOES, (GLuint array))
OVANA_GLES_FUNCTION(void, DeleteVertexArraysOES, (GLsizei n, const GLuint* arrays))
OVANA_GLES_FUNCTION(void, GenVertexArraysOES, (GLsizei n, GLuint* arrays))
