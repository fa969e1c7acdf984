using OvanaEngine;

// The material the test filters invert with: every colour channel becomes
// 255 - c, alpha is kept.
static class InvertMaterial
{
    const string Source = @"
Shader ""Hidden/InvertImage"" {
	Properties {
		_MainTex (""Texture"", 2D) = ""white"" {}
	}
	SubShader {
		Lighting Off
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		ZTest Always
		Pass {
			Program ""vp"" {
				SubProgram ""gles "" {
					Bind ""vertex"" Vertex
					Bind ""texcoord"" TexCoord0
					""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying mediump vec2 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying mediump vec2 xlv_TEXCOORD0;
void main() {
  lowp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4(1.0 - c.rgb, c.a);
}
#endif
""
				}
			}
			Program ""fp"" {
				SubProgram ""gles "" {
					SetTexture 0 [_MainTex] 2D 0
					""!!GLES""
				}
			}
		}
	}
	SubShader {
		Lighting Off
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		ZTest Always
		BindChannels {
			Bind ""vertex"", vertex
			Bind ""TexCoord"", texcoord0
		}
		Pass {
			SetTexture [_MainTex] {
				combine one - texture, texture
			}
		}
	}
}";

    public static Material Create()
    {
        return new Material(Source);
    }
}
