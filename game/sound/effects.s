| The tone and noise effect statements. Each fills the sound request from its operands (the priority
| and volume from their low bytes) with the running instance as its owner, and hands it to the voice
| allocator. A duration of 0 requests nothing, but every operand is read all the same, so that the
| script goes on after the statement.

| $6B TONE E1 priority, E2 volume, E3 pitch, E4 ticks, E5 pitch step: a tone of steady volume whose
| pitch moves by the step every vertical blank.
	at	0x451ba
R_0451ba:
	bsr.w	E_045284			| E1-E4
	beq.b	1f
	bsr.w	R_045eba
	move.w	d7,g_request_pitch_step.l
	clr.w	g_request_volume_step.l
	move.b	#MODE_TONE,g_request_mode.l
	bra.w	R_045366
1:	bra.w	R_045eba			| no duration: E5 is read all the same

| $6C NOISEFADEB E1 priority, E2 volume, E3 pitch, E4 ticks: a noise of the second kind at a steady
| pitch whose volume falls to about 0 over its duration: the step is volume * 256 / ticks, at least
| 1. NOISEFADE and TONEFADE run the same body with their own mode, which each pushes first.
	at	0x45210
R_045210:
	move.w	#MODE_NOISE_B,-(a7)
E_045214:
	bsr.w	E_045284			| E1-E4
	beq.b	2f
	clr.w	g_request_pitch_step.l
	moveq	#0,d0
	move.b	g_request_volume.l,d0
	lsl.w	#8,d0
	divu.w	d7,d0				| volume * 256 / ticks: at most 65,280, no overflow
	bne.b	1f
	moveq	#1,d0
1:	neg.w	d0
	move.w	d0,g_request_volume_step.l
	move.b	1(a7),g_request_mode.l		| the mode pushed by the statement
	bsr.w	R_045366
2:	addq.l	#2,a7
	rts

| $6E NOISEFADE E1 priority, E2 volume, E3 pitch, E4 ticks: a fading noise.
	at	0x4527c
R_04527c:
	move.w	#MODE_NOISE,-(a7)
	bra.w	E_045214

| The operands every effect statement begins with, into the sound request with the running instance
| as its owner: E1 priority and E2 volume (their low bytes), E3 pitch, E4 ticks; D7 = the ticks, Z set
| when there are none.
E_045284:
	move.w	INST_HANDLE(a6),g_request_owner.l
	bsr.w	R_045eba
	move.b	d7,g_request_priority.l
	bsr.w	R_045eba
	move.b	d7,g_request_volume.l
	bsr.w	R_045eba
	move.w	d7,g_request_pitch.l
	bsr.w	R_045eba
	move.w	d7,g_request_ticks.l
	rts
