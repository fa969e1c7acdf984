// The source texts of the fades' shaders, which the fades compile when
// first used. The renderer fade's: the main texture times the main colour,
// unlit, blended over what is behind by the colour's alpha. The camera
// fade's overlay: the vertex colour over the whole image, in front of
// everything, writing no depth. Each has a fixed-function sub-shader after
// its programs, for devices without programs.
public static class FadeShaderSources
{
    public const string RendererFade = @"Shader ""Game/Fade"" {
	Properties {
		_Color (""Main Color"", Color) = (1,1,1,1)
		_MainTex (""Base (RGB) Alpha (A)"", 2D) = ""white"" {}
	}
	SubShader {
		Tags { ""Queue"" = ""Transparent"" ""RenderType"" = ""Transparent"" }
		ZWrite Off
		Blend SrcAlpha OneMinusSrcAlpha
		Pass {
			Program ""vp"" {
				SubProgram ""gles "" {
					Bind ""vertex"" Vertex
					Bind ""texcoord"" TexCoord0
					Vector 5 [_MainTex_ST]
					""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
}
#endif
""
				}
			}
			Program ""fp"" {
				SubProgram ""gles "" {
					Vector 0 [_Color]
					SetTexture 0 [_MainTex] 2D 0
					""!!GLES""
				}
			}
		}
	}
	SubShader {
		Tags { ""Queue"" = ""Transparent"" ""RenderType"" = ""Transparent"" }
		Lighting Off
		ZWrite Off
		Blend SrcAlpha OneMinusSrcAlpha
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
		}
	}
}
";

    public const string CameraOverlay = @"Shader ""Hidden/Game/CameraFade"" {
	SubShader {
		Tags { ""Queue"" = ""Overlay"" }
		ZTest Always
		ZWrite Off
		Cull Off
		Blend SrcAlpha OneMinusSrcAlpha
		Pass {
			Program ""vp"" {
				SubProgram ""gles "" {
					Bind ""vertex"" Vertex
					Bind ""color"" Color
					""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
""
				}
			}
			Program ""fp"" {
				SubProgram ""gles "" {
					""!!GLES""
				}
			}
		}
	}
	SubShader {
		Tags { ""Queue"" = ""Overlay"" }
		Lighting Off
		ZTest Always
		ZWrite Off
		Cull Off
		Blend SrcAlpha OneMinusSrcAlpha
		BindChannels {
			Bind ""vertex"", vertex
			Bind ""color"", color
		}
		Pass {
			SetTexture [_Dummy] { combine primary }
		}
	}
}
";
}
